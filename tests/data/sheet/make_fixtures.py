#!/usr/bin/env python3
"""Writes the workbook fixtures of the spreadsheet layer's tests.

import.xls  - a legacy workbook (BIFF8 in a compound file): sheet "Лист1" with the header
              "Наименование" | "Количество" and the row "Молоко" | 1.5.
formulas.xls - a legacy workbook whose computed column is formulas with their stored
              results: a number, a text (in the record after the formula), a yes/no value and
              an error; beside them a date, RK and MULRK numbers and a shared string split
              across a CONTINUE record.
import.xlsx - a workbook written the way other spreadsheet programs write it: shared and
              inline strings, a rich-text string, a shared formula, a built-in date format,
              cells without addresses, a yes/no value, an error value, a formula into
              another sheet, and a second sheet that is the active one.

Run it from this folder: python3 make_fixtures.py
"""
import struct
import zipfile

ENDOFCHAIN = 0xFFFFFFFE
FREESECT = 0xFFFFFFFF
FATSECT = 0xFFFFFFFD
NOSTREAM = 0xFFFFFFFF
SECTOR = 512


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def unicode_string(text, length_bytes):
    encoded = text.encode("utf-16-le")
    head = struct.pack("<B" if length_bytes == 1 else "<H", len(text))
    return head + b"\x01" + encoded


def workbook_stream():
    strings = ["Наименование", "Количество", "Молоко"]
    bof_globals = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0x06))
    codepage = record(0x0042, struct.pack("<H", 1200))
    sheet_name = "Лист1"
    boundsheet_size = 4 + 4 + 1 + 1 + 1 + 1 + 2 * len(sheet_name)
    sst = record(0x00FC, struct.pack("<II", len(strings), len(strings)) +
                 b"".join(unicode_string(s, 2) for s in strings))
    eof = record(0x000A)
    globals_size = len(bof_globals) + len(codepage) + boundsheet_size + len(sst) + len(eof)
    boundsheet = record(0x0085, struct.pack("<IBB", globals_size, 0, 0) +
                        unicode_string(sheet_name, 1))
    assert len(boundsheet) == boundsheet_size
    sheet = b"".join([
        record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0x06)),
        record(0x0200, struct.pack("<IIHHH", 0, 2, 0, 2, 0)),
        record(0x00FD, struct.pack("<HHHI", 0, 0, 15, 0)),
        record(0x00FD, struct.pack("<HHHI", 0, 1, 15, 1)),
        record(0x00FD, struct.pack("<HHHI", 1, 0, 15, 2)),
        record(0x0203, struct.pack("<HHHd", 1, 1, 15, 1.5)),
        record(0x000A),
    ])
    stream = bof_globals + codepage + boundsheet + sst + eof + sheet
    # Streams under 4096 bytes would go to the mini stream; padding keeps the file simple.
    return stream + b"\x00" * (4096 - len(stream)) if len(stream) < 4096 else stream


def rk(number):
    """The RK form of a whole number (times 100 when `hundredths`)."""
    return (int(number) << 2) | 0x02


def formulas_stream():
    long_text = "Картофель молодой мытый"
    strings = ["Продукт", "Цена", "Сумма", "Молоко", "Хлеб", long_text]
    bof_globals = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0x06))
    codepage = record(0x0042, struct.pack("<H", 1200))
    # Sixteen plain XFs, then XF 16 with the built-in date format 14.
    xfs = b"".join(record(0x00E0, struct.pack("<HH", 0, 0) + b"\x00" * 16) for _ in range(16))
    xfs += record(0x00E0, struct.pack("<HH", 0, 14) + b"\x00" * 16)
    # The SST breaks inside the last string: the CONTINUE record starts with the
    # string's option byte again.
    head = b"".join(unicode_string(s, 2) for s in strings[:-1])
    last = unicode_string(long_text, 2)
    cut = 3 + 2 * 10  # length, options and ten characters
    sst = record(0x00FC, struct.pack("<II", len(strings), len(strings)) + head + last[:cut])
    sst += record(0x003C, b"\x01" + last[cut:])
    eof = record(0x000A)
    sheet_name = "Расчет"
    boundsheet_size = 4 + 4 + 1 + 1 + 1 + 1 + 2 * len(sheet_name)
    globals_size = (len(bof_globals) + len(codepage) + len(xfs) + boundsheet_size + len(sst) +
                    len(eof))
    boundsheet = record(0x0085, struct.pack("<IBB", globals_size, 0, 0) +
                        unicode_string(sheet_name, 1))
    assert len(boundsheet) == boundsheet_size

    def formula(row, col, result, expression=b"\x1e\x02\x00"):  # ptgInt 2
        return record(0x0006, struct.pack("<HHH", row, col, 15) + result +
                      struct.pack("<HIH", 0, 0, len(expression)) + expression)

    def special(kind, value=0):
        return struct.pack("<BBBBHH", kind, 0, value, 0, 0, 0xFFFF)

    sheet = b"".join([
        record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0x06)),
        record(0x00FD, struct.pack("<HHHI", 0, 0, 15, 0)),
        record(0x00FD, struct.pack("<HHHI", 0, 1, 15, 1)),
        record(0x00FD, struct.pack("<HHHI", 0, 2, 15, 2)),
        record(0x00FD, struct.pack("<HHHI", 1, 0, 15, 3)),
        record(0x0203, struct.pack("<HHHd", 1, 1, 15, 52.5)),
        formula(1, 2, struct.pack("<d", 105.0)),
        record(0x0203, struct.pack("<HHHd", 1, 3, 16, 45170.0)),
        record(0x00FD, struct.pack("<HHHI", 2, 0, 15, 4)),
        record(0x027E, struct.pack("<HHHI", 2, 1, 15, rk(30))),
        formula(2, 2, special(0)),
        record(0x0207, unicode_string("нет цены", 2)),
        formula(3, 2, special(1, 1)),
        formula(4, 2, special(2, 0x07)),
        record(0x00BD, struct.pack("<HH", 5, 0) +
               b"".join(struct.pack("<HI", 15, rk(v)) for v in (1, 2, 3)) + struct.pack("<H", 2)),
        record(0x00FD, struct.pack("<HHHI", 6, 0, 15, 5)),
        record(0x000A),
    ])
    stream = bof_globals + codepage + xfs + boundsheet + sst + eof + sheet
    return stream + b"\x00" * (4096 - len(stream)) if len(stream) < 4096 else stream


def directory_entry(name, kind, child, start, size):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\x00") + struct.pack("<HBB", len(encoded), kind, 1) +
            struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\x00" * 16 +  # siblings, CLSID
            b"\x00" * 20 + struct.pack("<III", start, size, 0))  # state, times, start, size


def compound_file(stream):
    stream_sectors = (len(stream) + SECTOR - 1) // SECTOR
    fat = [FATSECT, ENDOFCHAIN] + [3 + i for i in range(stream_sectors - 1)] + [ENDOFCHAIN]
    fat += [FREESECT] * (SECTOR // 4 - len(fat))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\x00" * 16 +
              struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\x00" * 6 +
              struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0) +
              struct.pack("<I", 0) + struct.pack("<I", FREESECT) * 108)
    directory = (directory_entry("Root Entry", 5, 1, ENDOFCHAIN, 0) +
                 directory_entry("Workbook", 2, NOSTREAM, 2, len(stream)) +
                 directory_entry("", 0, NOSTREAM, 0, 0) * 2)
    body = stream.ljust(stream_sectors * SECTOR, b"\x00")
    return header + struct.pack("<128I", *fat) + directory + body


XLSX_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>""",
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView activeTab="1"/></bookViews><sheets><sheet name="Справка" sheetId="1" r:id="rId1"/><sheet name="По приходам" sheetId="2" r:id="rId2"/></sheets></workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>""",
    "xl/sharedStrings.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4"><si><t>Продукт</t></si><si><t>Количество</t></si><si><r><t>Масло </t></r><r><rPr><b/></rPr><t>сливочное</t></r></si><si><t xml:space="preserve"> Цена </t></si></sst>""",
    "xl/styles.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.0"/></numFmts><fonts count="2"><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="12"/><name val="Times New Roman"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border><border><left style="thin"/><right style="medium"/><top/><bottom style="thin"/><diagonal/></border></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="4"><xf numFmtId="0" fontId="0" borderId="0"/><xf numFmtId="14" fontId="0" borderId="0" applyNumberFormat="1"/><xf numFmtId="164" fontId="1" borderId="1"><alignment horizontal="center" vertical="center" wrapText="1" textRotation="90"/></xf><xf numFmtId="49" fontId="0" borderId="0"/></cellXfs></styleSheet>""",
    "xl/worksheets/sheet1.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>42</v></c></row></sheetData></worksheet>""",
    "xl/worksheets/sheet2.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetViews><x:sheetView><x:selection activeCell="B3" sqref="B3"/></x:sheetView></x:sheetViews><x:cols><x:col min="1" max="1" width="20.7109375" customWidth="1"/></x:cols><x:sheetData>
<x:row r="2"><x:c r="A2" t="s"><x:v>0</x:v></x:c><x:c r="B2" t="s"><x:v>1</x:v></x:c><x:c r="C2" t="s"><x:v>3</x:v></x:c><x:c r="D2" t="inlineStr"><x:is><x:t>Дата поставки</x:t></x:is></x:c></x:row>
<x:row r="3" ht="30" customHeight="1"><x:c r="A3" t="s" s="2"><x:v>2</x:v></x:c><x:c><x:v>1.5</x:v></x:c><x:c><x:f t="shared" ref="C3:C4" si="0">B3*2</x:f><x:v>3</x:v></x:c><x:c s="1"><x:v>45000</x:v></x:c></x:row>
<x:row r="4" hidden="1"><x:c r="A4" t="s" s="3"><x:v>0</x:v></x:c><x:c r="B4"><x:v>2</x:v></x:c><x:c r="C4"><x:f t="shared" si="0"/><x:v>4</x:v></x:c><x:c r="D4" t="b"><x:v>1</x:v></x:c><x:c r="E4" t="e"><x:v>#N/A</x:v></x:c><x:c r="F4"><x:f>Справка!A1+1</x:f><x:v>43</x:v></x:c></x:row>
</x:sheetData><x:mergeCells count="1"><x:mergeCell ref="A5:B6"/></x:mergeCells></x:worksheet>""",
}


def main():
    with open("import.xls", "wb") as out:
        out.write(compound_file(workbook_stream()))
    with open("formulas.xls", "wb") as out:
        out.write(compound_file(formulas_stream()))
    with zipfile.ZipFile("import.xlsx", "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in XLSX_PARTS.items():
            archive.writestr(name, text.encode("utf-8"))


if __name__ == "__main__":
    main()
