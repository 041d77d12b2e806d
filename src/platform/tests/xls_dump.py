#!/usr/bin/env python3
"""Prints what an .xls workbook holds, as JSON: per sheet its name, its cells (row, column,
text, format index) and merged ranges (first row, last row, first column, last column, all
inclusive), and per cell format its alignment, borders and fill."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheets = []
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            cells.append([r, c, cell.value if cell.ctype == xlrd.XL_CELL_TEXT else None, cell.xf_index])
    merged = [[rlo, rhi - 1, clo, chi - 1] for (rlo, rhi, clo, chi) in sheet.merged_cells]
    sheets.append({"name": sheet.name, "cells": cells, "merged": merged})
formats = []
for xf in book.xf_list:
    b = xf.border
    formats.append({
        "h": xf.alignment.hor_align, "v": xf.alignment.vert_align,
        "left": [b.left_line_style, b.left_colour_index], "right": [b.right_line_style, b.right_colour_index],
        "top": [b.top_line_style, b.top_colour_index], "bottom": [b.bottom_line_style, b.bottom_colour_index],
        "fill": [xf.background.fill_pattern, xf.background.pattern_colour_index],
    })
json.dump({"sheets": sheets, "formats": formats}, sys.stdout, ensure_ascii=False)
