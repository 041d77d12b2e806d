// dde-template: writes the spreadsheet link's workbook template, an Excel 97 workbook whose first
// (and only) sheet is "Sheet1", the sheet the link lays the quote list out on. It holds nothing
// else: every caption, value and format comes from the link.
#include "platform/xls_writer.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dde-template <workbook>\n");
        return 2;
    }
    platform::xls::Workbook book;
    book.AddSheet(QStringLiteral("Sheet1"));
    QString error;
    if (!book.Save(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "dde-template: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
