// column-files: writes an installation's quote-list column files (the column database and the
// current and default columns of the list and T layouts) into a folder.
//
//   column-files <folder> [language id]
#include "plotrix/quotelist/column_catalogue.h"

#include "platform/language.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: column-files <folder> [language id]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const uint16_t lcid = argc > 2 ? uint16_t(std::atoi(argv[2])) : platform::userUiLanguage();
    if (!QDir().mkpath(folder) || !plotrix::WriteColumnFiles(folder.toStdU16String(), lcid)) {
        std::fprintf(stderr, "column-files: cannot write the column files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
