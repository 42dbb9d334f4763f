#!/usr/bin/python3
"""Makes the workbook fixtures of the spreadsheet step's tests.

book.xlsx    openpyxl: three sheets, shared strings, Japanese, numbers, dates and
             times, a formula, styles, merged cells.
calc.xlsx    the same book saved again by Gnumeric (ssconvert), which stores the
             formulas' computed values as the spreadsheet program does.
legacy.xls   xlwt: the legacy binary format.
shared.xlsx  openpyxl: a formula filled down as one shared formula (a master
             cell and the cells that refer to it), and an array formula over
             three cells.
extras.xlsm  openpyxl: a book with a chart (a drawing), then given a macro
             project part and a custom XML part as the spreadsheet program
             stores them.

Run from this folder: /usr/bin/python3 make_workbooks.py [NAME...] (all of them
without a name; needs python3-openpyxl, python3-xlwt and gnumeric).
"""
import datetime
import subprocess
import sys
import zipfile

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.styles import Font, PatternFill


def book():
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
    # Colours in brackets are no elapsed time; "[h]" is.
    data["C5"] = 2.5
    data["C5"].number_format = "[Magenta]0.00"
    data["D5"] = 7
    data["D5"].number_format = "[Color10]0;[Red]-0"
    data["F5"] = 0.75
    data["F5"].number_format = "[h]:mm"
    data["E7"] = "last"

    japanese = wb.create_sheet("日本語")
    japanese["A1"] = "東京"
    japanese["B1"] = "大阪"
    japanese["A2"] = 42

    wb.create_sheet("Empty")
    wb.save("book.xlsx")


def calc():
    subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:xlsx2", "book.xlsx", "calc.xlsx"],
                   check=True, capture_output=True)


def legacy():
    import xlwt

    legacy = xlwt.Workbook(encoding="utf-8")
    sheet = legacy.add_sheet("Sheet1")
    sheet.write(0, 0, "legacy")
    sheet.write(0, 1, 2.5)
    sheet.write(1, 0, "日本")
    sheet.write(1, 2, datetime.date(2024, 1, 5), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
    legacy.add_sheet("Second").write(0, 0, "second")
    legacy.save("legacy.xls")


def shared():
    # B1:B5 hold one formula filled down: B1 the master with its text, B2..B5
    # only pointing at it, as the spreadsheet program stores a fill. D1:D3
    # hold one array formula.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Data"
    for row in range(1, 6):
        ws.cell(row, 1, row * 10)
        cell = ws.cell(row, 2, "=A%d*$A$1+SUM(A$1:A%d)" % (row, row) if row == 1 else "=")
        cell.data_type = "f"
        ws.formula_attributes[cell.coordinate] = (
            {"t": "shared", "ref": "B1:B5", "si": "0"} if row == 1 else {"t": "shared", "si": "0"})
    ws["D1"] = "=A1:A3*2"
    ws.formula_attributes["D1"] = {"t": "array", "ref": "D1:D3"}
    ws["E1"] = "=SUM(B1:B5)"
    wb.save("shared.xlsx")


def extras():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Data"
    for row in range(1, 5):
        ws.append(["item %d" % row, row * 3])
    chart = BarChart()
    chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=4))
    ws.add_chart(chart, "D2")
    wb.save("extras.xlsx")

    # The macro project is opaque bytes to every reader; a compound document
    # header and a body are enough to see it kept byte for byte.
    vba = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(range(256)) * 8
    custom = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
              '<root xmlns="urn:quillon:test"><item>カスタム</item></root>')
    props = ('<?xml version="1.0" encoding="UTF-8" standalone="no"?>\r\n'
             '<ds:datastoreItem ds:itemID="{6C4B7F0E-1B7A-4C32-9A51-3E2F8D0A1B2C}" '
             'xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/customXml">'
             '<ds:schemaRefs/></ds:datastoreItem>')
    item_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                 '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/customXmlProps" Target="itemProps1.xml"/></Relationships>')
    with zipfile.ZipFile("extras.xlsx") as source, \
            zipfile.ZipFile("extras.xlsm", "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            content = source.read(info.filename)
            if info.filename == "[Content_Types].xml":
                content = content.replace(
                    b"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                    b"application/vnd.ms-excel.sheet.macroEnabled.main+xml")
                content = content.replace(
                    b"</Types>",
                    b'<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>'
                    b'<Override PartName="/customXml/itemProps1.xml" ContentType='
                    b'"application/vnd.openxmlformats-officedocument.customXmlProperties+xml"/>'
                    b"</Types>")
            elif info.filename == "xl/_rels/workbook.xml.rels":
                content = content.replace(
                    b"</Relationships>",
                    b'<Relationship Id="rIdVba" Type="http://schemas.microsoft.com/office/2006/'
                    b'relationships/vbaProject" Target="vbaProject.bin"/>'
                    b'<Relationship Id="rIdCustom" Type="http://schemas.openxmlformats.org/'
                    b'officeDocument/2006/relationships/customXml" Target="../customXml/item1.xml"/>'
                    b"</Relationships>")
            target.writestr(info, content)
        target.writestr("xl/vbaProject.bin", vba)
        target.writestr("customXml/item1.xml", custom)
        target.writestr("customXml/itemProps1.xml", props)
        target.writestr("customXml/_rels/item1.xml.rels", item_rels)
    import os
    os.remove("extras.xlsx")


BOOKS = {"book.xlsx": book, "calc.xlsx": calc, "legacy.xls": legacy, "shared.xlsx": shared,
         "extras.xlsm": extras}
for name in sys.argv[1:] or BOOKS:
    BOOKS[name]()
