{
	"patcher": {
		"appversion": {
			"architecture": "x64",
			"major": 8,
			"minor": 2,
			"modernui": 1,
			"revision": 0
		},
		"bglocked": 0,
		"boxes": [
			{
				"box": {
					"fontface": 1,
					"fontsize": 24.0,
					"id": "obj-1",
					"linecount": 1,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						10.0,
						10.0,
						400.0,
						44.0
					],
					"text": "kiv.fund"
				}
			},
			{
				"box": {
					"id": "obj-2",
					"linecount": 1,
					"maxclass": "comment",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						10.0,
						48.0,
						640.0,
						25.0
					],
					"text": "fundamental (MIDI pitch, amplitude) of frequency/amplitude pairs by subharmonic voting"
				}
			},
			{
				"box": {
					"id": "obj-3",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
					"patcher": {
						"appversion": {
							"architecture": "x64",
							"major": 8,
							"minor": 2,
							"modernui": 1,
							"revision": 0
						},
						"bglocked": 0,
						"boxes": [
							{
								"box": {
									"fontface": 1,
									"fontsize": 18.0,
									"id": "obj-1",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										10.0,
										400.0,
										34.0
									],
									"text": "kiv.fund"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 4,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										46.0,
										640.0,
										81.0
									],
									"text": "Estimates the pitch of a sound from its partials. Every frequency/amplitude pair votes, with its amplitude, for the pitches of its first seven subharmonics, rounded to \"grid\"; the pitch with the largest vote between \"freqmin\" and \"freqmax\" goes out as a MIDI note number with its summed vote."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										137.0,
										400.0,
										25.0
									],
									"text": "Click a message box: each holds a list."
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										162.0,
										216.0,
										22.0
									],
									"text": "220 1 440 0.5 660 0.33 880 0.25"
								}
							},
							{
								"box": {
									"id": "obj-5",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										236.0,
										162.0,
										157.0,
										22.0
									],
									"text": "262 1 523 0.5 784 0.25"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										403.0,
										162.0,
										47.0,
										22.0
									],
									"text": "440 1"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										202.0,
										66.0,
										22.0
									],
									"text": "kiv.fund"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"float",
										"float"
									],
									"patching_rect": [
										10.0,
										238.0,
										79.0,
										22.0
									],
									"text": "unpack f f"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										10.0,
										268.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										90.0,
										268.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-11",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										170.0,
										268.0,
										240.0,
										44.0
									],
									"text": "MIDI pitch, amplitude (summed vote)"
								}
							}
						],
						"classnamespace": "box",
						"default_fontface": 0,
						"default_fontname": "Arial",
						"default_fontsize": 12.0,
						"fileversion": 1,
						"gridonopen": 1,
						"gridsize": [
							15.0,
							15.0
						],
						"gridsnaponopen": 1,
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-7",
										0
									],
									"source": [
										"obj-4",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-7",
										0
									],
									"source": [
										"obj-5",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-7",
										0
									],
									"source": [
										"obj-6",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-8",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-9",
										0
									],
									"source": [
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-10",
										0
									],
									"source": [
										"obj-8",
										1
									]
								}
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							328.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						10.0,
						90.0,
						60.0,
						22.0
					],
					"text": "p basic"
				}
			},
			{
				"box": {
					"id": "obj-4",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
					"patcher": {
						"appversion": {
							"architecture": "x64",
							"major": 8,
							"minor": 2,
							"modernui": 1,
							"revision": 0
						},
						"bglocked": 0,
						"boxes": [
							{
								"box": {
									"fontface": 1,
									"fontsize": 18.0,
									"id": "obj-1",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										10.0,
										400.0,
										34.0
									],
									"text": "Attributes of kiv.fund"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										50.0,
										680.0,
										62.0
									],
									"text": "grid: 0.25, 0.5, 0.75 or 1 (the default). Only the fractional part of the value counts: 0.5 and 2.5 give 0.5, 1 and 2 give 1. The range's pitches keep the grid in force when freqmin and freqmax were last set. (float) initial value 1."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										116.0,
										680.0,
										62.0
									],
									"text": "freqmin \"Minimum Frequency\": Pitches below it do not vote. 20 to 22050, and at most freqmax. Until it is set the range starts at pitch 0, whatever the value reads (20). (float) initial value 20, declared default 100., range 20 to 22050."
								}
							},
							{
								"box": {
									"id": "obj-4",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										182.0,
										680.0,
										44.0
									],
									"text": "freqmax \"Maximum Frequency\": Pitches above it do not vote. freqmin to 22050. Pitches of 127 and above never vote. (float) initial value 22050, range 20 to 22050."
								}
							},
							{
								"box": {
									"id": "obj-5",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										236.0,
										680.0,
										25.0
									],
									"text": "Set them in the box (@name value) or by message (name value)."
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										271.0,
										216.0,
										22.0
									],
									"text": "220 1 440 0.5 660 0.33 880 0.25"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										236.0,
										271.0,
										157.0,
										22.0
									],
									"text": "262 1 523 0.5 784 0.25"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										403.0,
										271.0,
										47.0,
										22.0
									],
									"text": "440 1"
								}
							},
							{
								"box": {
									"attr": "grid",
									"id": "obj-9",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										305.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "freqmin",
									"id": "obj-10",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										333.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "freqmax",
									"id": "obj-11",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										361.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										361.0,
										242.0,
										22.0
									],
									"text": "kiv.fund @freqmin 100 @freqmax 2000"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"float",
										"float"
									],
									"patching_rect": [
										10.0,
										397.0,
										79.0,
										22.0
									],
									"text": "unpack f f"
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										10.0,
										427.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										90.0,
										427.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-16",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										170.0,
										427.0,
										240.0,
										44.0
									],
									"text": "MIDI pitch, amplitude (summed vote)"
								}
							}
						],
						"classnamespace": "box",
						"default_fontface": 0,
						"default_fontname": "Arial",
						"default_fontsize": 12.0,
						"fileversion": 1,
						"gridonopen": 1,
						"gridsize": [
							15.0,
							15.0
						],
						"gridsnaponopen": 1,
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-6",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-12",
										0
									],
									"source": [
										"obj-11",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-12",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-15",
										0
									],
									"source": [
										"obj-13",
										1
									]
								}
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							487.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						80.0,
						90.0,
						92.0,
						22.0
					],
					"text": "p attributes"
				}
			},
			{
				"box": {
					"id": "obj-5",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
					"patcher": {
						"appversion": {
							"architecture": "x64",
							"major": 8,
							"minor": 2,
							"modernui": 1,
							"revision": 0
						},
						"bglocked": 0,
						"boxes": [
							{
								"box": {
									"fontface": 1,
									"fontsize": 18.0,
									"id": "obj-1",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										10.0,
										500.0,
										34.0
									],
									"text": "kiv.fund on the peaks of kiv.freqpeak~"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										48.0,
										680.0,
										44.0
									],
									"text": "kiv.freqpeak~ runs in a pfft~ of 4096 points (bins of 10.8 Hz at 44.1 kHz, fine enough for low notes); loadbang sets it to send only the peaks it finds, above a threshold near 60 dB below full scale."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"maxclass": "ezdac~",
									"numinlets": 2,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										102.0,
										45.0,
										45.0
									]
								}
							},
							{
								"box": {
									"id": "obj-4",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										65.0,
										114.0,
										200.0,
										25.0
									],
									"text": "Switch audio on here."
								}
							},
							{
								"box": {
									"id": "obj-5",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										157.0,
										420.0,
										25.0
									],
									"text": "Pick a fundamental, and some noise."
								}
							},
							{
								"box": {
									"id": "obj-6",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										181.0,
										34.0,
										22.0
									],
									"text": "220"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										55.0,
										181.0,
										34.0,
										22.0
									],
									"text": "330"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										100.0,
										181.0,
										34.0,
										22.0
									],
									"text": "440"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										240.0,
										181.0,
										30.0,
										22.0
									],
									"text": "0."
								}
							},
							{
								"box": {
									"id": "obj-10",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										275.0,
										181.0,
										40.0,
										22.0
									],
									"text": "0.05"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										140.0,
										181.0,
										90.0,
										25.0
									],
									"text": "fundamental"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										320.0,
										181.0,
										90.0,
										25.0
									],
									"text": "noise level"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"float"
									],
									"patching_rect": [
										100.0,
										211.0,
										40.0,
										22.0
									],
									"text": "* 2."
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"float"
									],
									"patching_rect": [
										170.0,
										211.0,
										40.0,
										22.0
									],
									"text": "* 3."
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										241.0,
										79.0,
										22.0
									],
									"text": "cycle~ 220"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										100.0,
										241.0,
										79.0,
										22.0
									],
									"text": "cycle~ 440"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										170.0,
										241.0,
										79.0,
										22.0
									],
									"text": "cycle~ 660"
								}
							},
							{
								"box": {
									"id": "obj-18",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										260.0,
										241.0,
										53.0,
										22.0
									],
									"text": "noise~"
								}
							},
							{
								"box": {
									"id": "obj-19",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										271.0,
										53.0,
										22.0
									],
									"text": "*~ 0.3"
								}
							},
							{
								"box": {
									"id": "obj-20",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										100.0,
										271.0,
										60.0,
										22.0
									],
									"text": "*~ 0.15"
								}
							},
							{
								"box": {
									"id": "obj-21",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										170.0,
										271.0,
										53.0,
										22.0
									],
									"text": "*~ 0.1"
								}
							},
							{
								"box": {
									"id": "obj-22",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										260.0,
										271.0,
										47.0,
										22.0
									],
									"text": "*~ 0."
								}
							},
							{
								"box": {
									"id": "obj-23",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										301.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-24",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										170.0,
										301.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-25",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										331.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-26",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										"bang"
									],
									"patching_rect": [
										300.0,
										333.0,
										66.0,
										22.0
									],
									"text": "loadbang"
								}
							},
							{
								"box": {
									"id": "obj-27",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										300.0,
										363.0,
										177.0,
										22.0
									],
									"text": "autolength 1, threshold 1"
								}
							},
							{
								"box": {
									"id": "obj-28",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										393.0,
										216.0,
										22.0
									],
									"text": "pfft~ kiv.freqpeak~.pfft 4096 4"
								}
							},
							{
								"box": {
									"id": "obj-29",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										429.0,
										248.0,
										22.0
									],
									"text": "kiv.fund @freqmin 27.5 @freqmax 4200"
								}
							},
							{
								"box": {
									"id": "obj-30",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"float",
										"float"
									],
									"patching_rect": [
										10.0,
										463.0,
										79.0,
										22.0
									],
									"text": "unpack f f"
								}
							},
							{
								"box": {
									"id": "obj-31",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										10.0,
										493.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-32",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										90.0,
										493.0,
										70.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-33",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										170.0,
										493.0,
										240.0,
										44.0
									],
									"text": "MIDI pitch, amplitude (summed vote)"
								}
							}
						],
						"classnamespace": "box",
						"default_fontface": 0,
						"default_fontname": "Arial",
						"default_fontsize": 12.0,
						"fileversion": 1,
						"gridonopen": 1,
						"gridsize": [
							15.0,
							15.0
						],
						"gridsnaponopen": 1,
						"lines": [
							{
								"patchline": {
									"destination": [
										"obj-15",
										0
									],
									"source": [
										"obj-6",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-6",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-6",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-15",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-7",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-15",
										0
									],
									"source": [
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-13",
										0
									],
									"source": [
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-14",
										0
									],
									"source": [
										"obj-8",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-16",
										0
									],
									"source": [
										"obj-13",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-17",
										0
									],
									"source": [
										"obj-14",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-19",
										0
									],
									"source": [
										"obj-15",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-20",
										0
									],
									"source": [
										"obj-16",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-21",
										0
									],
									"source": [
										"obj-17",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-22",
										0
									],
									"source": [
										"obj-18",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-22",
										1
									],
									"source": [
										"obj-9",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-22",
										1
									],
									"source": [
										"obj-10",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-23",
										0
									],
									"source": [
										"obj-19",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-23",
										1
									],
									"source": [
										"obj-20",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-24",
										0
									],
									"source": [
										"obj-21",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-24",
										1
									],
									"source": [
										"obj-22",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-25",
										0
									],
									"source": [
										"obj-23",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-25",
										1
									],
									"source": [
										"obj-24",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-27",
										0
									],
									"source": [
										"obj-26",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-28",
										0
									],
									"source": [
										"obj-25",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-28",
										0
									],
									"source": [
										"obj-27",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-29",
										0
									],
									"source": [
										"obj-28",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-30",
										0
									],
									"source": [
										"obj-29",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-31",
										0
									],
									"source": [
										"obj-30",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-32",
										0
									],
									"source": [
										"obj-30",
										1
									]
								}
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							553.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						182.0,
						90.0,
						60.0,
						22.0
					],
					"text": "p peaks"
				}
			},
			{
				"box": {
					"id": "obj-6",
					"maxclass": "newobj",
					"numinlets": 0,
					"numoutlets": 0,
					"patcher": {
						"appversion": {
							"architecture": "x64",
							"major": 8,
							"minor": 2,
							"modernui": 1,
							"revision": 0
						},
						"bglocked": 0,
						"boxes": [
							{
								"box": {
									"fontface": 1,
									"fontsize": 18.0,
									"id": "obj-1",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										10.0,
										500.0,
										34.0
									],
									"text": "kiv.fund: inlets, outlets, arguments"
								}
							},
							{
								"box": {
									"id": "obj-2",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										50.0,
										680.0,
										62.0
									],
									"text": "Inlet 1: Frequency/amplitude pairs (assist: \"(list) Frequency Amplitudes Pairs\"). A list of pairs, frequency in Hz then linear amplitude, as kiv.freqpeak~ sends them. At most 63 pairs are read; a trailing odd value is ignored."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										116.0,
										680.0,
										62.0
									],
									"text": "Outlet 1: MIDI pitch and amplitude (assist: \"(list) MIDI Rounded Frequency, Linear Amplitude\"). The pitch that collected the largest vote, as a MIDI note number on the grid, and the summed amplitude of its votes. When nothing votes inside the range: the last pitch found, with amplitude 0."
								}
							},
							{
								"box": {
									"id": "obj-4",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										182.0,
										680.0,
										25.0
									],
									"text": "Arguments: none. Attributes may be typed in the box as @name value."
								}
							},
							{
								"box": {
									"fontface": 1,
									"fontsize": 14.0,
									"id": "obj-5",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										217.0,
										300.0,
										28.0
									],
									"text": "Worth knowing"
								}
							},
							{
								"box": {
									"id": "obj-6",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										249.0,
										680.0,
										44.0
									],
									"text": "- Every partial votes, with its amplitude, for its first seven subharmonics (the frequency divided by 1 to 7); the pitch with the largest summed vote wins."
								}
							},
							{
								"box": {
									"id": "obj-7",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										297.0,
										680.0,
										62.0
									],
									"text": "- Ties go to the lowest pitch: a single partial votes once for each of its seven subharmonics and so reads as its seventh subharmonic (440 Hz alone gives pitch 35, not 69). Give it the partials of a sound, or narrow the range with freqmin and freqmax."
								}
							},
							{
								"box": {
									"id": "obj-8",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										363.0,
										680.0,
										44.0
									],
									"text": "- The declared default of freqmin (100, shown by the inspector) is not the value an object starts with (20): set it in the box (@freqmin 100) to have it."
								}
							},
							{
								"box": {
									"id": "obj-9",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										411.0,
										680.0,
										44.0
									],
									"text": "- It answers lists only: a single number or a bang is not understood (\"doesn't understand\"). Send a list, for example from a message box holding two numbers or more."
								}
							}
						],
						"classnamespace": "box",
						"default_fontface": 0,
						"default_fontname": "Arial",
						"default_fontsize": 12.0,
						"fileversion": 1,
						"gridonopen": 1,
						"gridsize": [
							15.0,
							15.0
						],
						"gridsnaponopen": 1,
						"lines": [],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							489.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						252.0,
						90.0,
						34.0,
						22.0
					],
					"text": "p ?"
				}
			}
		],
		"classnamespace": "box",
		"default_fontface": 0,
		"default_fontname": "Arial",
		"default_fontsize": 12.0,
		"description": "fundamental (MIDI pitch, amplitude) of frequency/amplitude pairs by subharmonic voting",
		"digest": "fundamental (MIDI pitch, amplitude) of frequency/amplitude pairs by subharmonic voting",
		"fileversion": 1,
		"gridonopen": 1,
		"gridsize": [
			15.0,
			15.0
		],
		"gridsnaponopen": 1,
		"lines": [],
		"objectsnaponopen": 1,
		"openinpresentation": 0,
		"rect": [
			100.0,
			100.0,
			720.0,
			560.0
		],
		"showrootpatcherontab": 0,
		"statusbarvisible": 2,
		"tags": "kiv.descriptors",
		"toolbarvisible": 1
	}
}
