#!/usr/bin/python3
"""Makes the workbook fixtures of the spreadsheet step's tests.

book.xlsx    openpyxl: three sheets, shared strings, Japanese, numbers, dates and
             times, a formula, styles, merged cells.
calc.xlsx    the same book saved again by Gnumeric (ssconvert), which stores the
             formulas' computed values as the spreadsheet program does.
legacy.xls   xlwt: the legacy binary format.

Run from this folder: /usr/bin/python3 make_workbooks.py (needs python3-openpyxl,
python3-xlwt and gnumeric).
"""
import datetime
import subprocess

import openpyxl
from openpyxl.styles import Font, PatternFill

wb = openpyxl.Workbook()
data = wb.active
data.title = "Data"
data["A1"] = "name"
data["B1"] = 12.5
data["C1"] = 3
data["D1"] = True
data["E1"] = datetime.date(2024, 1, 5)
data["F1"] = datetime.datetime(2024, 1, 5, 13, 45, 10)
data["G1"] = datetime.time(8, 30, 0)
data["H1"] = "=B1*C1"
data["A2"] = "日本語のテキスト"
data["B2"] = 0.1
data["C2"] = 1e20
data["D2"] = -7
data["A3"] = "1"
data["B3"] = "a,b"
data["C3"] = "c"
data["A4"] = "merged"
data.merge_cells("A4:C4")
data["A5"] = "styled"
data["A5"].font = Font(bold=True, color="FF0000")
data["A5"].fill = PatternFill("solid", fgColor="FFFF00")
data["B5"] = 1234.5
data["B5"].number_format = "#,##0.00"
data["E7"] = "last"

japanese = wb.create_sheet("日本語")
japanese["A1"] = "東京"
japanese["B1"] = "大阪"
japanese["A2"] = 42

wb.create_sheet("Empty")
wb.save("book.xlsx")

subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:xlsx2", "book.xlsx", "calc.xlsx"],
               check=True, capture_output=True)

import xlwt  # noqa: E402

legacy = xlwt.Workbook(encoding="utf-8")
sheet = legacy.add_sheet("Sheet1")
sheet.write(0, 0, "legacy")
sheet.write(0, 1, 2.5)
sheet.write(1, 0, "日本")
sheet.write(1, 2, datetime.date(2024, 1, 5), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
legacy.add_sheet("Second").write(0, 0, "second")
legacy.save("legacy.xls")
