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
					"text": "kiv.decrease"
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
					"text": "decrease factor of a list of amplitudes"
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
									"text": "kiv.decrease"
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
										46.0,
										640.0,
										62.0
									],
									"text": "Answers every list of amplitudes with its decrease factor: how fast the values fall away from the first one, each value's drop divided by its place in the list, the whole divided by the sum of the values."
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
										118.0,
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
										143.0,
										79.0,
										22.0
									],
									"text": "1 0.5 0.25"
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
										99.0,
										143.0,
										47.0,
										22.0
									],
									"text": "2 2 2"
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
										156.0,
										143.0,
										47.0,
										22.0
									],
									"text": "0 1 2"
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
										183.0,
										92.0,
										22.0
									],
									"text": "kiv.decrease"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "flonum",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										"bang"
									],
									"patching_rect": [
										10.0,
										219.0,
										90.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-9",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										110.0,
										219.0,
										200.0,
										25.0
									],
									"text": "Decrease factor"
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
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							279.0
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
										500.0,
										34.0
									],
									"text": "kiv.decrease on the peaks of kiv.freqpeak~"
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
									"numinlets": 2,
									"numoutlets": 2,
									"outlettype": [
										"",
										""
									],
									"patching_rect": [
										10.0,
										429.0,
										73.0,
										22.0
									],
									"text": "zl delace"
								}
							},
							{
								"box": {
									"id": "obj-30",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										100.0,
										429.0,
										250.0,
										25.0
									],
									"text": "frequencies left, amplitudes right"
								}
							},
							{
								"box": {
									"id": "obj-31",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										100.0,
										463.0,
										92.0,
										22.0
									],
									"text": "kiv.decrease"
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
										100.0,
										497.0,
										90.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-33",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										200.0,
										497.0,
										200.0,
										25.0
									],
									"text": "Decrease factor"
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
										"obj-31",
										0
									],
									"source": [
										"obj-29",
										1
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
										"obj-31",
										0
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
							557.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						80.0,
						90.0,
						60.0,
						22.0
					],
					"text": "p peaks"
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
									"text": "kiv.decrease: inlets, outlets, arguments"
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
										50.0,
										680.0,
										44.0
									],
									"text": "Inlet 1: A list of amplitudes (assist: \"(list) List of Amplitudes\"). For example the amplitudes of the peaks of kiv.freqpeak~, lowest frequency first."
								}
							},
							{
								"box": {
									"id": "obj-3",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										98.0,
										680.0,
										44.0
									],
									"text": "Outlet 1: Decrease factor (assist: \"Decrease Factor\"). Σ (a_i − a_0) / (i + 1) over the list, divided by the sum of all its values: negative when the values fall away from the first."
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
										146.0,
										680.0,
										25.0
									],
									"text": "Arguments: none."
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
										181.0,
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
										213.0,
										680.0,
										44.0
									],
									"text": "- Its formula differs from kiv.decrease~'s: value i is divided by i + 1, not i, and the first value counts in the sum."
								}
							},
							{
								"box": {
									"id": "obj-7",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										261.0,
										680.0,
										25.0
									],
									"text": "- A list whose values sum to 0 gives 0."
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
										290.0,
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
							368.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						150.0,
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
		"description": "decrease factor of a list of amplitudes",
		"digest": "decrease factor of a list of amplitudes",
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
