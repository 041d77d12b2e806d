// FaultryDialog <report file> <detailed 0|1> <program path>: the crash dialog of a process that
// ended on a fatal error, started by the error reporter, which waits for it.
#include "faultry/dialog/crash_dialog.h"
#include "platform/language.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    QApplication app(argc, argv);
    // Without a screen nobody could ever close the dialog, and the crashed process waits for it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    faultry::CrashDialog dialog(faultry::readReport(argv[1]), std::strcmp(argv[2], "1") == 0, argv[3],
                                platform::userUiLanguage());
    dialog.exec();
    return 0;
}
