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
					"text": "kiv.virtfund"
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
					"text": "virtual fundamental (Hz) of a list of partial frequencies"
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
									"text": "kiv.virtfund"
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
									"text": "Finds the virtual fundamental of a list of partial frequencies: the frequency of which every partial is a whole multiple within the tolerance \"gridratio\", by a search over the partials' harmonic numbers bounded by \"max_iterations\". Reports the estimate, whether the search succeeded and how long it took."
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
										60.0,
										22.0
									],
									"text": "200 300"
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
										80.0,
										162.0,
										86.0,
										22.0
									],
									"text": "220 330 440"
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
										176.0,
										162.0,
										86.0,
										22.0
									],
									"text": "300 400 500"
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
										272.0,
										162.0,
										60.0,
										22.0
									],
									"text": "440 441"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										""
									],
									"patching_rect": [
										10.0,
										202.0,
										92.0,
										22.0
									],
									"text": "kiv.virtfund"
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
										238.0,
										90.0,
										22.0
									]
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
										264.0,
										160.0,
										44.0
									],
									"text": "virtual fundamental in Hz"
								}
							},
							{
								"box": {
									"id": "obj-11",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										210.0,
										238.0,
										86.0,
										22.0
									],
									"text": "prepend set"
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
										210.0,
										268.0,
										220.0,
										22.0
									]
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
										210.0,
										294.0,
										220.0,
										25.0
									],
									"text": "calculation_time, then success"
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
										"obj-8",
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
										"obj-8",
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
										"obj-8",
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
										"obj-11",
										0
									],
									"source": [
										"obj-8",
										1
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
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							352.0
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
									"text": "Attributes of kiv.virtfund"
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
									"text": "gridratio \"Grid Ratio\": How far, relative to the frequency, a partial may lie from a whole multiple: 0.01 is 1 %. (float) initial value 0.01."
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
										98.0,
										680.0,
										62.0
									],
									"text": "max_iterations \"Maximum Number of Iterations\": The steps the search may take for one list (1 to 2147483647, 1024 by default). When it stops there the object warns, unless quiet, and sends \"success 0\". (int) initial value 1024, range 1 to 2147483647."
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
										164.0,
										680.0,
										44.0
									],
									"text": "quiet \"Quiet Mode\": On: the warning at the search limit is not posted (it would come every frame in a running analysis). (int) initial value 0, 0 off / 1 on."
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
										218.0,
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
										253.0,
										60.0,
										22.0
									],
									"text": "200 300"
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
										80.0,
										253.0,
										86.0,
										22.0
									],
									"text": "220 330 440"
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
										176.0,
										253.0,
										86.0,
										22.0
									],
									"text": "300 400 500"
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
										272.0,
										253.0,
										60.0,
										22.0
									],
									"text": "440 441"
								}
							},
							{
								"box": {
									"attr": "gridratio",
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
										287.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "max_iterations",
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
										315.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"attr": "quiet",
									"id": "obj-12",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										343.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-13",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 2,
									"outlettype": [
										"",
										""
									],
									"patching_rect": [
										10.0,
										343.0,
										196.0,
										22.0
									],
									"text": "kiv.virtfund @gridratio 0.02"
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
										379.0,
										90.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-15",
									"linecount": 2,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										405.0,
										160.0,
										44.0
									],
									"text": "virtual fundamental in Hz"
								}
							},
							{
								"box": {
									"id": "obj-16",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										210.0,
										379.0,
										86.0,
										22.0
									],
									"text": "prepend set"
								}
							},
							{
								"box": {
									"id": "obj-17",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										210.0,
										409.0,
										220.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-18",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										210.0,
										435.0,
										220.0,
										25.0
									],
									"text": "calculation_time, then success"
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
										"obj-13",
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
										"obj-13",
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
										"obj-13",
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
										"obj-16",
										0
									],
									"source": [
										"obj-13",
										1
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
										"obj-16",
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
							493.0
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
									"text": "kiv.virtfund on the peaks of kiv.freqpeak~"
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
									"numoutlets": 2,
									"outlettype": [
										"",
										""
									],
									"patching_rect": [
										10.0,
										463.0,
										255.0,
										22.0
									],
									"text": "kiv.virtfund @gridratio 0.02 @quiet 1"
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
										10.0,
										497.0,
										90.0,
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
										10.0,
										523.0,
										160.0,
										44.0
									],
									"text": "virtual fundamental in Hz"
								}
							},
							{
								"box": {
									"id": "obj-34",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										210.0,
										497.0,
										86.0,
										22.0
									],
									"text": "prepend set"
								}
							},
							{
								"box": {
									"id": "obj-35",
									"maxclass": "message",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										210.0,
										527.0,
										220.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-36",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										210.0,
										553.0,
										220.0,
										25.0
									],
									"text": "calculation_time, then success"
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
										"obj-31",
										0
									]
								}
							},
							{
								"patchline": {
									"destination": [
										"obj-34",
										0
									],
									"source": [
										"obj-31",
										1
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
									"text": "kiv.virtfund: inlets, outlets, arguments"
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
									"text": "Inlet 1: Partial frequencies (assist: \"(list) Frequencies\"). A list of frequencies in Hz, for example the frequencies of the strongest peaks of kiv.freqpeak~."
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
										98.0,
										680.0,
										62.0
									],
									"text": "Outlet 1: Virtual fundamental (Hz) (assist: \"Virtual Fundamental Frequency Estimation\"). The frequency of which every partial is a whole multiple within \"gridratio\": the highest one found, taken at the middle of its tolerance interval."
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
										164.0,
										680.0,
										62.0
									],
									"text": "Outlet 2: calculation_time and success (assist: \"Calulation Time\"). \"calculation_time\" with the duration of the search for every list, then \"success 1\" before an estimate, or \"success 0\" when the search stopped at max_iterations. Nothing more when no fundamental fits."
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
										230.0,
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
										265.0,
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
										297.0,
										680.0,
										44.0
									],
									"text": "- Zeros and values that are not finite are left out (a peak list padded with zeros); a negative value gives no estimate."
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
										345.0,
										680.0,
										44.0
									],
									"text": "- Weak spurious partials drag the fundamental down, since each must be a whole multiple of it: feed it the strongest partials only."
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
										393.0,
										680.0,
										25.0
									],
									"text": "- The search grows quickly with the number of partials; max_iterations bounds it."
								}
							},
							{
								"box": {
									"id": "obj-10",
									"linecount": 1,
									"maxclass": "comment",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										10.0,
										422.0,
										680.0,
										25.0
									],
									"text": "- Its right outlet's assist text reads \"Calulation Time\" (sic)."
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
										451.0,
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
							529.0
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
		"description": "virtual fundamental (Hz) of a list of partial frequencies",
		"digest": "virtual fundamental (Hz) of a list of partial frequencies",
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
