#!/usr/bin/python3
# Test tool: saves the first sheet of a workbook that a Calc listening on a pipe holds open as a
# PDF file, so that a test can keep what the sheet shows (pdftoppm makes a picture of it).
#   calc_export.py PIPE WORKBOOK PDF
import sys

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


pipe, workbook, pdf = sys.argv[1:4]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
url = uno.systemPathToFileUrl(workbook)
components = desktop.Components.createEnumeration()
while components.hasMoreElements():
    doc = components.nextElement()
    if hasattr(doc, "getURL") and doc.getURL() == url:
        sheet = doc.getSheets().getByIndex(0)
        # The columns wide enough for their texts.
        try:
            sheet.getColumns().OptimalWidth = True
        except Exception:
            pass
        doc.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
        sys.exit(0)
sys.exit("the workbook is not open in that Calc")
