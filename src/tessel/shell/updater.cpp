/*
 * Checks the request first and the program file second, so a process is launched only when both
 * are in order.
 */
#include "tessel/shell/updater.h"

#include "basic/ktregistry.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace tessel {

bool startUpdater(const std::string& programFolder)
{
    char16_t value[260] = {};
    KtRegistry config(u"Tessel\\Config");
    if (!config.ReadString(u"Updater", value, 260) || value[0] == u'\0')
        return false;
    const QString folder = QString::fromStdString(programFolder);
    // Joined without a separator, so programFolder has to end with one.
    const QString program = folder + QLatin1String(kUpdaterFileName);
    if (!QFileInfo(program).isExecutable())
        return false;
    return QProcess::startDetached(program, {}, folder);
}

} // namespace tessel
