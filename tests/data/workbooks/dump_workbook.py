#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook, one fact a line, sorted: every
cell's value with its type and style, merged ranges, formulas as written.
The tests compare these dumps before and after a write."""
import sys
import warnings

import openpyxl

warnings.simplefilter("ignore")
wb = openpyxl.load_workbook(sys.argv[1])
lines = []
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            style = "bold=%s fill=%s fmt=%s" % (cell.font.b, cell.fill.fgColor.rgb, cell.number_format)
            lines.append("%s!%s=%s:%r %s" % (ws.title, cell.coordinate, type(cell.value).__name__,
                                             cell.value, style))
    for merged in ws.merged_cells.ranges:
        lines.append("%s merged %s" % (ws.title, merged.coord))
    lines.append("%s sheet" % ws.title)
for line in sorted(lines):
    print(line)
