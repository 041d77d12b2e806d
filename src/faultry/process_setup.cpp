/*
 * Gathers what the reporter needs from the installation before any crash: paths from the platform
 * and registry, and the user's settings. The report folders are created here, in normal running,
 * since creating them uses the heap.
 */
#include "faultry/process_setup.h"

#include "basic/ktregistry.h"
#include "platform/appdata.h"
#include "platform/programdir.h"

#include <QString>

namespace faultry {

namespace {
constexpr std::size_t kNameChars = 260;
}

ReportPaths processReportPaths()
{
    const std::string appData = platform::appDataFolder();
    const std::string defPath = QString::fromStdU16String(KtRegistry().DefPath()).toStdString();
    ReportPaths paths = makeReportPaths(platform::programFilePath(), appData, defPath);
    createReportFolders(paths);
    return paths;
}

CrashSettings loadCrashSettings()
{
    CrashSettings settings;
    KtRegistry key(u"Faultry");
    // An absent or empty Uploader value keeps the default in CrashSettings, as does an unreadable
    // Screenshot value.
    char16_t name[kNameChars] = {};
    if (key.ReadString(u"Uploader", name, kNameChars) && name[0] != u'\0')
        settings.uploader = QString::fromUtf16(name).toStdString();
    std::int32_t screenshot = 0;
    if (key.ReadInt(u"Screenshot", screenshot))
        settings.screenshot = screenshot != 0;
    return settings;
}

} // namespace faultry
