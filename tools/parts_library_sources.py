"""The figures the built-in parts library is made from, each as read from a
published document, with the document named beside it. Nothing here is
derived: tools/parts_library.py applies the rules and writes
data/parts_library.json.

Dimensions are in millimetres as (minimum, maximum) pairs where the document
gives tolerances; a single number where it gives one value.
"""

# IEC 63093 core outlines, as reproduced in the OpenMagnetics MAS data set,
# file data/core_shapes.ndjson at commit 026875fad38210a2ab9b4b41076f319751425e9d
# (which copies the standard's dimension tables; letters as in the standard:
# A width, B height of a half, C depth, D half window height, E window span,
# F centre leg width, F2 centre leg thickness of EFD, J width of RM).
IEC63093_MAS = "IEC 63093 dimensions as reproduced in OpenMagnetics MAS data/core_shapes.ndjson (commit 026875f)"
OUTLINES = {
    "E13/6/6": dict(A=(12.8, 13.2), B=(5.85, 6.15), C=(6.0, 6.3), D=(4.5, 4.7), E=(10.0, 10.4), F=(2.6, 2.9)),
    "E13/7/4": dict(A=(12.2, 13.1), B=(6.3, 6.5), C=(3.4, 3.7), D=(4.5, 4.8), E=(8.9, 9.5), F=(3.4, 3.7)),
    "E16/7/5": dict(A=(15.7, 16.3), B=(7.0, 7.3), C=(4.6, 5.0), D=(5.0, 5.4), E=(11.7, 12.3), F=(3.8, 4.2)),
    "E16/8/5": dict(A=(15.5, 16.7), B=(7.9, 8.2), C=(4.3, 4.7), D=(5.7, 6.1), E=(11.3, 11.9), F=(4.4, 4.7)),
    "E19/8/5": dict(A=(18.6, 19.4), B=(7.8, 8.2), C=(4.8, 5.2), D=(5.4, 5.8), E=(14.2, 14.8), F=(4.3, 4.7)),
    "E20/10/5": dict(A=(19.4, 20.8), B=(9.8, 10.2), C=(4.9, 5.3), D=(7.0, 7.4), E=(14.1, 14.7), F=(5.5, 5.9)),
    "E20/10/6": dict(A=(19.4, 20.8), B=(9.8, 10.2), C=(5.4, 5.9), D=(7.0, 7.4), E=(14.1, 14.7), F=(5.5, 5.9)),
    "E25/13/7": dict(A=(24.3, 25.8), B=(12.3, 12.8), C=(6.9, 7.5), D=(8.7, 9.2), E=(17.5, 18.3), F=(7.0, 7.5)),
    "EFD15/8/5": dict(A=(14.6, 15.4), B=(7.35, 7.65), C=(4.5, 4.8), D=(5.25, 5.75), E=(10.65, 11.35),
                      F=(5.15, 5.45), F2=(2.3, 2.5)),
    "EFD20/10/7": dict(A=(19.45, 20.55), B=(9.85, 10.15), C=(6.5, 6.8), D=(7.45, 7.95), E=(14.9, 15.9),
                       F=(8.7, 9.1), F2=(3.45, 3.75)),
    "EFD25/13/9": dict(A=(24.35, 25.65), B=(12.35, 12.65), C=(8.9, 9.3), D=(9.05, 9.55), E=(18.1, 19.3),
                       F=(11.2, 11.6), F2=(5.05, 5.35)),
    "RM4": dict(A=(10.6, 11.8), B=(5.15, 5.25), D=(3.5, 3.7), E=(7.95, 8.35), F=(3.7, 3.9), J=(9.4, 9.8)),
    "RM5": dict(A=(14.0, 14.9), B=(5.15, 5.25), D=(3.15, 3.35), E=(10.2, 10.6), F=(4.07, 4.9), J=(11.8, 12.3)),
    "RM6": dict(A=(17.2, 18.3), B=(6.15, 6.25), D=(4.0, 4.2), E=(12.4, 12.9), F=(6.1, 6.4), J=(14.1, 14.7)),
    "RM8": dict(A=(22.3, 23.2), B=(8.15, 8.25), D=(5.4, 5.65), E=(17.0, 17.7), F=(8.25, 8.55), J=(18.9, 19.7)),
}

# Coil formers of the IEC coil-former standards, from the same data set's
# data/bobbins.ndjson (same commit). E formers: bore c (depth) x f (width),
# flange width e, former length l2, wall thicknesses s1, s2. EFD formers:
# bore f1 x f3, length e, flange width d, walls S1, S2, kept here under the E
# letters (f1 as f, f3 as c, d as e, e as l2, S1 and S2 as s1 and s2). RM
# formers: flange diameter D1, tube diameter D2, height H2, flanges H4, H5.
IEC_FORMERS_MAS = "the IEC coil-former dimensions in OpenMagnetics MAS data/bobbins.ndjson (commit 026875f)"
FORMERS = {
    "E13/6/6": dict(c=6.45, f=3.05, e=9.8, l2=8.8, s1=0.4, s2=0.5),
    "E13/7/4": dict(c=3.9, f=3.9, e=8.7, l2=8.8, s1=0.5, s2=0.5),
    "E16/7/5": dict(c=5.15, f=4.35, e=11.5, l2=9.8, s1=0.5, s2=0.5),
    "E16/8/5": dict(c=4.9, f=4.9, e=11.1, l2=11.2, s1=0.5, s2=0.5),
    "E19/8/5": dict(c=5.35, f=4.85, e=14.0, l2=10.6, s1=0.8, s2=0.8),
    "E20/10/5": dict(c=6.1, f=6.1, e=13.9, l2=13.8, s1=0.5, s2=0.6, former_of="E20/10/6"),
    "E20/10/6": dict(c=6.1, f=6.1, e=13.9, l2=13.8, s1=0.5, s2=0.6),
    "E25/13/7": dict(c=7.7, f=7.7, e=17.3, l2=17.2, s1=0.6, s2=0.7),
    "EFD15/8/5": dict(c=2.6, f=5.55, e=10.55, l2=10.4, s1=0.45, s2=0.4),
    "EFD20/10/7": dict(c=3.8, f=9.2, e=14.8, l2=14.8, s1=0.4, s2=0.4),
    "EFD25/13/9": dict(c=5.4, f=11.7, e=18.0, l2=18.0, s1=0.55, s2=0.55),
    "RM4": dict(D1=7.65, D2=4.95, H2=6.65, H4=0.8, H5=0.5),
    "RM5": dict(D1=9.9, D2=5.95, H2=5.95, H4=0.8, H5=0.55),
    "RM6": dict(D1=12.1, D2=7.45, H2=7.7, H4=0.9, H5=0.55),
    "RM8": dict(D1=16.7, D2=9.95, H2=10.4, H4=1.05, H5=0.65),
}

# Effective parameters (IEC 60205) read from makers' data sheets: Ae mm2,
# le mm, Ve mm3, and the document and table they stand in.
# No EPC or PQ core is here: no document giving their effective parameters
# (a maker's sheet, or a note or book that lists them) could be read, and
# rule 2 of tools/parts_library.py covers E and EFD shapes only.
FERROXCUBE_SHEET = "Ferroxcube data sheet {} (2008 Sep 01), table 'Effective core parameters'"
SIEMENS_BOOK = "Siemens Matsushita Components data book, {} core page, 'Magnetic characteristics (per set)'"
EPCOS_RM_SHEET = "EPCOS data sheet {} core (08/01), 'Magnetic characteristics (per set)'"
NO_HOLE = ", core without centre hole"
MAKER_EFFECTIVE = {
    "E13/7/4": (12.4, 29.7, 369, FERROXCUBE_SHEET.format("E13/7/4")),
    "EFD15/8/5": (15.0, 34.0, 510, SIEMENS_BOOK.format("EFD 15/8/5")),
    "EFD20/10/7": (31.0, 47.0, 1460, FERROXCUBE_SHEET.format("EFD20/10/7")),
    "RM4": (13.0, 22.0, 286, SIEMENS_BOOK.format("RM 4") + NO_HOLE),
    "RM5": (23.8, 22.1, 526, EPCOS_RM_SHEET.format("RM 5") + NO_HOLE),
    "RM6": (36.6, 28.6, 1050, EPCOS_RM_SHEET.format("RM 6") + NO_HOLE),
    "RM8": (64.0, 38.0, 2430, EPCOS_RM_SHEET.format("RM 8") + NO_HOLE),
}

# A coil former's own figures where its maker's sheet was read.
MAKER_FORMER = {
    # Winding cross-section AN mm2 and average length of turn lN mm.
    "EFD15/8/5": dict(area_mm2=15.8, mlt_mm=29.0, source="Siemens Matsushita Components data book, EFD 15/8/5 coil "
                                                          "former page (AN 15.8 mm2, lN 29 mm)"),
}
# The winding width of a former used in a published design.
PUBLISHED_BREADTH = {
    "E25/13/7": (15.1, "Power Integrations AN-18 (7/96), table 5: bobbin winding width BW 15.1 mm of the EF25 "
                       "10-pin former"),
}

# Core-set losses at 100 degC of one maker's grade family, read from the
# Ferroxcube data sheet E13/7/4 (2008 Sep 01), table 'Properties of core sets
# under power conditions': limits in W per core set of Ve = 369 mm3, as
# (f kHz, peak B mT, W). The same table gives B >= 320 mT at H = 250 A/m,
# 25 kHz, 100 degC for both grades, and the ungapped set's AL 800 nH, which
# with C1 = 2.39 /mm is an effective permeability of 1522.
LOSS_TABLE = "Ferroxcube data sheet E13/7/4 (2008 Sep 01), table 'Properties of core sets under power conditions'"
LOSS_TABLE_VE_MM3 = 369
GRADE_POINTS = {
    "ferrite for 25-200 kHz": [(25, 200, 0.05), (100, 100, 0.05)],
    "ferrite for 25-300 kHz": [(100, 100, 0.04), (100, 200, 0.2)],
}
GRADE_ROW = {"ferrite for 25-200 kHz": "first grade row", "ferrite for 25-300 kHz": "third grade row"}
GRADE_B_100C_MT = 320
UNGAPPED_AL_NH = 800
E13_C1_PER_MM = 2.39

# Enamelled round copper wire, IEC 60317-0-1 as adopted identically by
# IS 13730-0-1, in the table of a wire maker: conductor mm, maximum overall
# diameter grade 1 and grade 2 mm.
ENAMEL_TABLE = ("Avanti Cables, 'Diameters and increase in diameters of enamelled round copper winding wires "
                "(SWG sizes) (basis: IS 13730-0-1)', maximum overall diameter grade 1 and grade 2")
ENAMEL = [
    (0.102, 0.119, 0.128), (0.112, 0.130, 0.139), (0.122, 0.141, 0.151), (0.132, 0.152, 0.162),
    (0.152, 0.174, 0.186), (0.173, 0.197, 0.210), (0.193, 0.219, 0.232), (0.213, 0.241, 0.255),
    (0.234, 0.265, 0.281), (0.254, 0.286, 0.303), (0.295, 0.329, 0.347), (0.315, 0.349, 0.367),
    (0.345, 0.382, 0.401), (0.376, 0.417, 0.435), (0.417, 0.458, 0.480), (0.457, 0.501, 0.523),
    (0.508, 0.554, 0.578), (0.559, 0.605, 0.629), (0.610, 0.659, 0.684), (0.711, 0.766, 0.795),
    (0.813, 0.872, 0.902), (0.914, 0.976, 1.008), (1.016, 1.080, 1.113),
]
# The table's SWG 32 row (0.274 mm) gives grade 2 as 0.232 mm, below its own
# grade 1 of 0.306 mm: a misprint, so the row is left out.

# Triple-insulated wire: three extruded layers of 100 um in all over
# conductors of 0.2 to 1.0 mm.
TIW_SOURCE = ("Furukawa Review No. 21 (2002), article on a heat-resistant triple-insulated winding wire: conductors "
              "0.2 mm to 1.0 mm under a triple insulation of 100 um (about 33 um a layer)")
TIW_INSULATION_MM = 0.100
TIW_CONDUCTORS = [0.2, 0.224, 0.25, 0.28, 0.315, 0.355, 0.4, 0.45, 0.5, 0.56, 0.63, 0.71, 0.8, 0.9, 1.0]

# The MAS shapes (data/core_shapes.ndjson) of the cores above, for
# tools/parts_library_generated.py: the RM cores as their hole-less shapes,
# as their sheets give them; and the RM shapes whose coil formers they take
# (also for RM10, whose sheet SHEET_CHECK below reads).
TODAY_SHAPES = {
    "E13/6/6": "E 13/6/6.15", "E13/7/4": "E 13/7/4", "E16/7/5": "E 16/7/5", "E16/8/5": "E 16/8/5",
    "E19/8/5": "E 19/8/5", "E20/10/5": "E 20/10/5", "E20/10/6": "E 20/10/6", "E25/13/7": "E 25/13/7",
    "EFD15/8/5": "EFD 15/8/5", "EFD20/10/7": "EFD 20/10/7", "EFD25/13/9": "EFD 25/13/9",
    "RM4": "RM 4/I", "RM5": "RM 5/I", "RM6": "RM 6/I", "RM8": "RM 8/I",
}
RM_FORMER_SHAPES = {"RM4": "RM 4", "RM5": "RM 5", "RM6": "RM 6-S", "RM8": "RM 8", "RM10": "RM 10"}
# Minimum cross-section Amin mm2 where a sheet above gives it.
MAKER_AMIN = {"E13/7/4": 12.2}

# Effective parameters read from makers' sheets (and one book that prints
# them) to hold the built-in library against (tests/tools/parts_library_check.py),
# by MAS shape: Ae mm2, le mm, Ve mm3, Amin mm2, and the document, its table
# and where it was read. Every figure here was read from the document named;
# the RM rows are cores without centre hole, as the library's RM rows are.
FERROXCUBE_E13 = ("Ferroxcube data sheet E13/7/4 (2008 Sep 01), table 'Effective core parameters' "
                  "(https://dtsheet.com/model/1515269)")
FERROXCUBE_ETD29 = ("Ferroxcube data sheet ETD29/16/10 (2008 Sep 01), table 'Effective core parameters' "
                    "(https://en.eeworld.com.cn/datasheet/view/3314516.html)")
EPCOS_EFD15 = ("EPCOS data sheet EFD 15/8/5, core B66413 (08/01), 'Magnetic characteristics (per set)' "
               "(https://dtsheet.com/doc/396452/epcos-b66413-g-x149)")
EPCOS_EP13 = ("EPCOS data sheet EP 13, core and accessories B65843A, B65844 (September 2006), 'Magnetic "
              "characteristics (per set)' (https://pdf.datasheet.live/facf275b/epcos.com/B65843A0200B038.html)")
EPCOS_RM6 = ("EPCOS data sheet RM 6, core B65807 (08/01), 'Magnetic characteristics (per set)', without centre hole "
             "(https://dtsheet.com/model/955729)")
EPCOS_RM8 = ("EPCOS data sheet RM 8, core B65811 (08/01), 'Magnetic characteristics (per set)', without centre hole "
             "(https://dtsheet.com/model/955856)")
EPCOS_RM10 = ("EPCOS data sheet RM 10, RM 10 LP, core and accessories B65813, B65814, B65679 (May 2017), core "
              "B65813 'Magnetic characteristics (per set)', without centre hole "
              "(https://www.scribd.com/document/472345918/RM-10)")
VALCHEV_ETD = ("V. C. Valchev, A. Van den Bossche, Inductors and Transformers for Power Electronics (Taylor & Francis, "
               "2005), Appendix B, Table B.1 'ETD core geometrical dimensions and winding parameters', effective core "
               "parameters of a set (https://www.scribd.com/document/60049621/Dk4141-Appb)")
SHEET_CHECK = {
    "E 13/7/4": (12.4, 29.7, 369, 12.2, FERROXCUBE_E13),
    "EFD 15/8/5": (15.0, 34.0, 510, 12.2, EPCOS_EFD15),
    "EP 13": (19.5, 24.2, 472, 14.9, EPCOS_EP13),
    "ETD 29/16/10": (76.0, 72.0, 5470, 71.0, FERROXCUBE_ETD29),
    "ETD 34/17/11": (97.1, 78.6, 7640, 91.6, VALCHEV_ETD),
    "ETD 39/20/13": (125, 92.2, 11500, 123, VALCHEV_ETD),
    "ETD 44/22/15": (173, 103, 17800, 172, VALCHEV_ETD),
    "ETD 49/25/16": (211, 114, 24000, 209, VALCHEV_ETD),
    "RM 6/I": (36.6, 28.6, 1050, 31.0, EPCOS_RM6),
    "RM 8/I": (64.0, 38.0, 2430, 55.0, EPCOS_RM8),
    "RM 10/I": (98.0, 44.0, 4310, 90.0, EPCOS_RM10),
}
# The same book's Table B.1 row for ETD29 (5470 mm3, 72 mm, 76 mm2, 71 mm2)
# is the Ferroxcube sheet's to the digit, which is why its other rows stand
# here for the sheets of ETD34 to ETD49 that could not be retrieved.
# No EPC, ER or PQ core is here: no document giving their effective
# parameters could be retrieved (the makers' catalogues found open on their
# covers and notices, not on the tables).
