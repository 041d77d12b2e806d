#!/usr/bin/python3
# Test tool: does one thing to a workbook that a Calc listening on a pipe holds open.
#   calc_export.py PIPE WORKBOOK PDF             saves its first sheet as a PDF file, so that a
#                                                test can keep what the sheet shows
#   calc_export.py PIPE WORKBOOK colours R1C1 ..  prints each cell's font colour, "R1C1=ff0000"
#   calc_export.py PIPE WORKBOOK texts R1C1 ..    prints each cell's text, "R1C1=text"
#   calc_export.py PIPE WORKBOOK notes R1C1 ..    prints each cell's note, "R1C1=note"
#   calc_export.py PIPE WORKBOOK title           prints the title of its window
#   calc_export.py PIPE WORKBOOK close           closes it, as a user closes its window
#   calc_export.py PIPE WORKBOOK number R1C1 VALUE FORMAT [LOCALE]
#                                                types a number into a cell shown in a number
#                                                format (of a locale such as de-DE), as a user of
#                                                such a sheet has it
#
# It ends with os._exit, not by returning: the remote bridge's threads still run while the
# interpreter is torn down, and about one exit in a hundred and fifty then crashed (a
# segmentation fault after the work was done), more often on a loaded machine.
import os
import re
import sys

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def workbook_in(pipe, workbook):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    url = uno.systemPathToFileUrl(workbook)
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        doc = components.nextElement()
        if hasattr(doc, "getURL") and doc.getURL() == url:
            return doc
    return None


def run(pipe, workbook, what, *cells):
    doc = workbook_in(pipe, workbook)
    if doc is None:
        sys.stderr.write("the workbook is not open in that Calc\n")
        return 1
    sheet = doc.getSheets().getByIndex(0)
    if what == "close":
        doc.close(True)
    elif what == "number":
        item, value, form = cells[0], float(cells[1]), cells[2]
        language, _, country = (cells[3] if len(cells) > 3 else "en-US").partition("-")
        locale = uno.createUnoStruct("com.sun.star.lang.Locale")
        locale.Language, locale.Country = language, country
        formats = doc.getNumberFormats()
        key = formats.queryKey(form, locale, False)
        if key == -1:
            key = formats.addNew(form, locale)
        row, col = map(int, re.fullmatch(r"R(\d+)C(\d+)", item).groups())
        cell = sheet.getCellByPosition(col - 1, row - 1)
        cell.NumberFormat = key
        cell.setValue(value)
        print(cell.getString())
    elif what in ("colours", "texts", "notes"):
        for item in cells:
            row, col = map(int, re.fullmatch(r"R(\d+)C(\d+)", item).groups())
            cell = sheet.getCellByPosition(col - 1, row - 1)
            if what == "colours":
                print("%s=%06x" % (item, cell.CharColor & 0xFFFFFF))
            elif what == "texts":
                print("%s=%s" % (item, cell.getString()))
            else:
                print("%s=%s" % (item, cell.getAnnotation().getString()))
    elif what == "title":
        print(doc.getTitle())
    else:
        # The columns wide enough for their texts.
        try:
            sheet.getColumns().OptimalWidth = True
        except Exception:
            pass
        doc.storeToURL(uno.systemPathToFileUrl(what), (prop("FilterName", "calc_pdf_Export"),))
    return 0


if __name__ == "__main__":
    try:
        code = run(*sys.argv[1:])
    except Exception as e:
        sys.stderr.write("%s: %s\n" % (type(e).__name__, e))
        code = 1
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(code)
