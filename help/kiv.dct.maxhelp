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
					"text": "kiv.dct"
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
					"text": "type-II discrete cosine transform of a list (cepstral coefficients of log bands)"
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
									"text": "kiv.dct"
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
									"text": "Answers every list with its type-II discrete cosine transform, as many coefficients as values. Fed the logarithms of mel band energies it gives cepstral coefficients; \"fbe\" corrects coefficient 0 for bands floored at 10⁻⁶."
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
										60.0,
										22.0
									],
									"text": "1 2 3 4"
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
										143.0,
										60.0,
										22.0
									],
									"text": "1 1 1 1"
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
										150.0,
										143.0,
										60.0,
										22.0
									],
									"text": "0 0 0 0"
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
										60.0,
										22.0
									],
									"text": "kiv.dct"
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										219.0,
										86.0,
										22.0
									],
									"text": "prepend set"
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
										10.0,
										249.0,
										420.0,
										22.0
									]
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
										275.0,
										200.0,
										25.0
									],
									"text": "the coefficients"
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
							}
						],
						"objectsnaponopen": 1,
						"openinpresentation": 0,
						"rect": [
							100.0,
							100.0,
							720.0,
							333.0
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
									"text": "Attributes of kiv.dct"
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
									"text": "fbe \"Frequency Band Energy\": On: coefficient 0 becomes what it would be with −ln(10⁻⁶) (about 13.8) added to every value, so that log bands floored at 10⁻⁶ give 0 for silence. The other coefficients do not change. (int) initial value 0, 0 off / 1 on."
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
										122.0,
										680.0,
										25.0
									],
									"text": "Set them in the box (@name value) or by message (name value)."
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
										157.0,
										60.0,
										22.0
									],
									"text": "1 2 3 4"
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
										157.0,
										60.0,
										22.0
									],
									"text": "1 1 1 1"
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
										150.0,
										157.0,
										60.0,
										22.0
									],
									"text": "0 0 0 0"
								}
							},
							{
								"box": {
									"attr": "fbe",
									"id": "obj-7",
									"maxclass": "attrui",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"parameter_enable": 0,
									"patching_rect": [
										330.0,
										191.0,
										200.0,
										22.0
									]
								}
							},
							{
								"box": {
									"id": "obj-8",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										191.0,
										60.0,
										22.0
									],
									"text": "kiv.dct"
								}
							},
							{
								"box": {
									"id": "obj-9",
									"maxclass": "newobj",
									"numinlets": 1,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										10.0,
										227.0,
										86.0,
										22.0
									],
									"text": "prepend set"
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
										257.0,
										420.0,
										22.0
									]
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
										10.0,
										283.0,
										200.0,
										25.0
									],
									"text": "the coefficients"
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
										"obj-10",
										0
									],
									"source": [
										"obj-9",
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
							341.0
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
									"text": "kiv.dct: inlets, outlets, arguments"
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
									"text": "Inlet 1: A list of numbers (assist: \"(list) Values in\"). Any list, for example the logarithms of the mel bands of kiv.mel~. Symbols count as 0."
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
									"text": "Outlet 1: DCT coefficients (assist: \"(list) Discrete Cosine Transform\"). As many coefficients as values: the type-II DCT with the factor √(2/N) on every coefficient, coefficient 0 included."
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
									"text": "- It takes no logarithm itself: take the logarithm of band energies before it for cepstral coefficients."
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
									"text": "- The transform is computed directly, N² cosines per list: long lists cost."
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
		"description": "type-II discrete cosine transform of a list (cepstral coefficients of log bands)",
		"digest": "type-II discrete cosine transform of a list (cepstral coefficients of log bands)",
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
