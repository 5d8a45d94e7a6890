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
					"text": "kiv.freqpeak~"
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
					"text": "spectral peaks of each frame as a list of frequency/amplitude pairs"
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
									"text": "kiv.freqpeak~"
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
									"text": "Finds the local maxima of each frame's spectrum (smoothed across the bins), refines each by parabolic interpolation to a fractional bin and height, and sends them as one list of frequency/amplitude pairs, lowest frequency first, at most \"peaks\" of them."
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
										118.0,
										640.0,
										44.0
									],
									"text": "It runs inside a pfft~, which hands it one spectral frame per signal vector: the patcher kiv.freqpeak~.pfft of this package holds it, wired to fftin~ and an outlet."
								}
							},
							{
								"box": {
									"id": "obj-4",
									"maxclass": "ezdac~",
									"numinlets": 2,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										172.0,
										45.0,
										45.0
									]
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
										65.0,
										184.0,
										200.0,
										25.0
									],
									"text": "1. Switch audio on here."
								}
							},
							{
								"box": {
									"id": "obj-6",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										227.0,
										420.0,
										25.0
									],
									"text": "2. Pick a fundamental, and some noise."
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
										10.0,
										251.0,
										34.0,
										22.0
									],
									"text": "220"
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
										55.0,
										251.0,
										34.0,
										22.0
									],
									"text": "330"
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
										100.0,
										251.0,
										34.0,
										22.0
									],
									"text": "440"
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
										240.0,
										251.0,
										30.0,
										22.0
									],
									"text": "0."
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										275.0,
										251.0,
										40.0,
										22.0
									],
									"text": "0.05"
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
										140.0,
										251.0,
										90.0,
										25.0
									],
									"text": "fundamental"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										320.0,
										251.0,
										90.0,
										25.0
									],
									"text": "noise level"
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
										100.0,
										281.0,
										40.0,
										22.0
									],
									"text": "* 2."
								}
							},
							{
								"box": {
									"id": "obj-15",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"float"
									],
									"patching_rect": [
										170.0,
										281.0,
										40.0,
										22.0
									],
									"text": "* 3."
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
										10.0,
										311.0,
										79.0,
										22.0
									],
									"text": "cycle~ 220"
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
										100.0,
										311.0,
										79.0,
										22.0
									],
									"text": "cycle~ 440"
								}
							},
							{
								"box": {
									"id": "obj-18",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										170.0,
										311.0,
										79.0,
										22.0
									],
									"text": "cycle~ 660"
								}
							},
							{
								"box": {
									"id": "obj-19",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										260.0,
										311.0,
										53.0,
										22.0
									],
									"text": "noise~"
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
										10.0,
										341.0,
										53.0,
										22.0
									],
									"text": "*~ 0.3"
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
										100.0,
										341.0,
										60.0,
										22.0
									],
									"text": "*~ 0.15"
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
										170.0,
										341.0,
										53.0,
										22.0
									],
									"text": "*~ 0.1"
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
										260.0,
										341.0,
										47.0,
										22.0
									],
									"text": "*~ 0."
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
										10.0,
										371.0,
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
										170.0,
										371.0,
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
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										401.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-27",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										463.0,
										216.0,
										22.0
									],
									"text": "pfft~ kiv.freqpeak~.pfft 1024 4"
								}
							},
							{
								"box": {
									"id": "obj-28",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										240.0,
										463.0,
										300.0,
										44.0
									],
									"text": "double-click: the patcher inside, with an attrui per attribute"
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
										497.0,
										86.0,
										22.0
									],
									"text": "prepend set"
								}
							},
							{
								"box": {
									"id": "obj-30",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										527.0,
										520.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-31",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										553.0,
										300.0,
										25.0
									],
									"text": "Freq1 Amp1 Freq2 Amp2 ... of each frame"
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
										"obj-16",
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
										"obj-7",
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
										"obj-16",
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
										"obj-14",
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
										"obj-15",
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
										"obj-18",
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
										"obj-10",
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
										"obj-11",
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
										"obj-20",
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
										"obj-21",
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
										"obj-22",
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
										"obj-23",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-26",
										0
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
										"obj-26",
										1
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
										"obj-29",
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
										"obj-30",
										0
									],
									"source": [
										"obj-29",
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
							611.0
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
									"text": "Attributes of kiv.freqpeak~"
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
									"text": "threshold \"Noise Threshold\": A peak must rise above it, compared with the bins smoothed across the frame (amplitudes, or powers re² + im²). Values below 0 become 0. (float) initial value 0.01, range 0 and above."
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
									"text": "autolength \"Adapt Output List Length Automatically\": Off: every list holds \"peaks\" pairs, the slots without a peak with amplitude 0 and the frequency an earlier frame left there. On: only the pairs found (all of them, amplitudes 0, when none is found). (int) initial value 0, 0 off / 1 on."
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
									"text": "peaks \"Number of Peaks\": From 4 to 256; other values are clipped to that range. (int) initial value 32."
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
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										271.0,
										680.0,
										44.0
									],
									"text": "Inside a pfft~ the object is reached through the pfft~'s left inlet: the messages below go in there and on to the object through in 1. Double-click the pfft~ for the attruis beside the object."
								}
							},
							{
								"box": {
									"id": "obj-7",
									"maxclass": "ezdac~",
									"numinlets": 2,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										325.0,
										45.0,
										45.0
									]
								}
							},
							{
								"box": {
									"id": "obj-8",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										65.0,
										337.0,
										200.0,
										25.0
									],
									"text": "1. Switch audio on here."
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
										10.0,
										380.0,
										420.0,
										25.0
									],
									"text": "2. Pick a fundamental, and some noise."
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
										10.0,
										404.0,
										34.0,
										22.0
									],
									"text": "220"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										55.0,
										404.0,
										34.0,
										22.0
									],
									"text": "330"
								}
							},
							{
								"box": {
									"id": "obj-12",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										100.0,
										404.0,
										34.0,
										22.0
									],
									"text": "440"
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										240.0,
										404.0,
										30.0,
										22.0
									],
									"text": "0."
								}
							},
							{
								"box": {
									"id": "obj-14",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										275.0,
										404.0,
										40.0,
										22.0
									],
									"text": "0.05"
								}
							},
							{
								"box": {
									"id": "obj-15",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										140.0,
										404.0,
										90.0,
										25.0
									],
									"text": "fundamental"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										320.0,
										404.0,
										90.0,
										25.0
									],
									"text": "noise level"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"float"
									],
									"patching_rect": [
										100.0,
										434.0,
										40.0,
										22.0
									],
									"text": "* 2."
								}
							},
							{
								"box": {
									"id": "obj-18",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"float"
									],
									"patching_rect": [
										170.0,
										434.0,
										40.0,
										22.0
									],
									"text": "* 3."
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
										464.0,
										79.0,
										22.0
									],
									"text": "cycle~ 220"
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
										464.0,
										79.0,
										22.0
									],
									"text": "cycle~ 440"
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
										464.0,
										79.0,
										22.0
									],
									"text": "cycle~ 660"
								}
							},
							{
								"box": {
									"id": "obj-22",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										260.0,
										464.0,
										53.0,
										22.0
									],
									"text": "noise~"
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
										494.0,
										53.0,
										22.0
									],
									"text": "*~ 0.3"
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
										100.0,
										494.0,
										60.0,
										22.0
									],
									"text": "*~ 0.15"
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
										170.0,
										494.0,
										53.0,
										22.0
									],
									"text": "*~ 0.1"
								}
							},
							{
								"box": {
									"id": "obj-26",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										260.0,
										494.0,
										47.0,
										22.0
									],
									"text": "*~ 0."
								}
							},
							{
								"box": {
									"id": "obj-27",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										524.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-28",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										170.0,
										524.0,
										30.0,
										22.0
									],
									"text": "+~"
								}
							},
							{
								"box": {
									"id": "obj-29",
									"maxclass": "newobj",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										10.0,
										554.0,
										30.0,
										22.0
									],
									"text": "+~"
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
										260.0,
										558.0,
										360.0,
										25.0
									],
									"text": "3. Send an attribute message."
								}
							},
							{
								"box": {
									"id": "obj-31",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										260.0,
										586.0,
										92.0,
										22.0
									],
									"text": "autolength 1"
								}
							},
							{
								"box": {
									"id": "obj-32",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										360.0,
										586.0,
										92.0,
										22.0
									],
									"text": "autolength 0"
								}
							},
							{
								"box": {
									"id": "obj-33",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										460.0,
										586.0,
										60.0,
										22.0
									],
									"text": "peaks 8"
								}
							},
							{
								"box": {
									"id": "obj-34",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										528.0,
										586.0,
										105.0,
										22.0
									],
									"text": "threshold 0.01"
								}
							},
							{
								"box": {
									"id": "obj-35",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										616.0,
										216.0,
										22.0
									],
									"text": "pfft~ kiv.freqpeak~.pfft 1024 4"
								}
							},
							{
								"box": {
									"id": "obj-36",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										240.0,
										616.0,
										300.0,
										44.0
									],
									"text": "double-click: the patcher inside, with an attrui per attribute"
								}
							},
							{
								"box": {
									"id": "obj-37",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										650.0,
										86.0,
										22.0
									],
									"text": "prepend set"
								}
							},
							{
								"box": {
									"id": "obj-38",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										680.0,
										520.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-39",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										706.0,
										300.0,
										25.0
									],
									"text": "Freq1 Amp1 Freq2 Amp2 ... of each frame"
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
										"obj-19",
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
										"obj-17",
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
										"obj-18",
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
										"obj-19",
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
										"obj-17",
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
										"obj-18",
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
										"obj-19",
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
										"obj-17",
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
										"obj-18",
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
										"obj-20",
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
										"obj-21",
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
										"obj-24",
										0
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
										"obj-25",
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
										"obj-26",
										0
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
										"obj-26",
										1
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
										"obj-26",
										1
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
										"obj-27",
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
										"obj-27",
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
										1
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
										"obj-29",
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
										1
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
										"obj-35",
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
										"obj-35",
										0
									],
									"source": [
										"obj-31",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-35",
										0
									],
									"source": [
										"obj-32",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-35",
										0
									],
									"source": [
										"obj-33",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-35",
										0
									],
									"source": [
										"obj-34",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-37",
										0
									],
									"source": [
										"obj-35",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-38",
										0
									],
									"source": [
										"obj-37",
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
							764.0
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
									"text": "kiv.freqpeak~: inlets, outlets, arguments"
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
									"text": "Inlet 1: Real parts, or amplitudes (assist: \"(signal) Real / X Input\"). The real part of each bin, from the left outlet of fftin~. With nothing connected to the right inlet, the values are taken as amplitudes, one per bin, as they come."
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
									"text": "Inlet 2: Imaginary parts (assist: \"(signal) Imaginary / Y Input\"). The imaginary part of each bin, from the middle outlet of fftin~. Connect both inlets for real and imaginary input; leave this one free for amplitudes on the left inlet."
								}
							},
							{
								"box": {
									"id": "obj-4",
									"linecount": 3,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										182.0,
										680.0,
										62.0
									],
									"text": "Outlet 1: Freq1 Amp1 Freq2 Amp2... (assist: \"(list) Freq1 Amp1 Freq2 Amp2...\"). The peaks of the frame, lowest frequency first: frequency in Hz and amplitude from 0 to 1 (√(interpolated height) divided by the frame length). The list kiv.fund takes."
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
										248.0,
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
									"id": "obj-6",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										283.0,
										300.0,
										28.0
									],
									"text": "Worth knowing"
								}
							},
							{
								"box": {
									"id": "obj-7",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										315.0,
										680.0,
										44.0
									],
									"text": "- A frame of fewer than 10 bins never has a peak, and bins below 7 and the last two are never peaks: at FFT size 1024 and 44.1 kHz nothing below 300 Hz is listed. Use a larger FFT size for low notes."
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
									"text": "- The threshold is compared with the frame's values, which grow with the FFT size: the default 0.01 suits neither every size nor every level."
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
										10.0,
										411.0,
										680.0,
										25.0
									],
									"text": "- The list leaves the object from the scheduler, soon after the frame, not in the audio thread."
								}
							},
							{
								"box": {
									"id": "obj-10",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										440.0,
										680.0,
										44.0
									],
									"text": "- Until audio has been switched on once, its inlets' assist texts read \"not connected, you might wanna do something about that;-)\": the object learns how it is connected at the DSP set-up."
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
										10.0,
										488.0,
										680.0,
										44.0
									],
									"text": "- Outside a pfft~ the object has no spectral frames to read: it outputs zeros (or sends nothing), and says nothing about it."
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
							566.0
						],
						"showontab": 1,
						"statusbarvisible": 2,
						"toolbarvisible": 1
					},
					"patching_rect": [
						182.0,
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
		"description": "spectral peaks of each frame as a list of frequency/amplitude pairs",
		"digest": "spectral peaks of each frame as a list of frequency/amplitude pairs",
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
