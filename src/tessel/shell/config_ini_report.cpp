/*
 * Builds one message about a damaged Config.ini and sends it to the program log and stderr.
 * configIniReport only composes the text, and an empty text means there is nothing to tell. The
 * paths passed in should be those made from the same file, because the message presents their
 * DefPath and data root as the values in use.
 */
#include "tessel/shell/config_ini_report.h"

#include "platform/profile.h"
#include "tessel/shell/program_log.h"

#include <QString>

#include <cstdio>

namespace tessel {

namespace {

std::string quoted(const std::u16string& value)
{
    // The quotes keep an empty value visible in the message, as "".
    return "\"" + QString::fromStdU16String(value).toStdString() + "\"";
}

} // namespace

std::string configIniReport(const std::string& file, const AppPaths& paths)
{
    const std::string fault = platform::profile::damage(file);
    if (fault.empty())
        return {};
    // Unlike DefPath, which comes from paths, the edition is read from the file again here.
    const std::u16string edition = platform::profile::readString(file, u"MenuInfo", u"Type", u"", 261);
    // An empty value is taken to mean that the file gave none, so it is labelled as the default.
    std::string defPathNote = paths.defPath.empty() ? " (the default)" : " (read from the file)";
    std::string editionNote = edition.empty() ? " (the default)" : " (read from the file)";
    return "Tessel: the settings file " + file + " is damaged: " + fault +
           ". The program runs with what it could read and the defaults for the rest: [Registry] DefPath = " +
           quoted(paths.defPath) + defPathNote + ", so settings are kept under Software\\Morvanta\\" +
           QString::fromStdU16String(paths.defPath).toStdString() + " and data in " + paths.dataRoot +
           "; [MenuInfo] Type = " + quoted(edition) + editionNote +
           ". The file is left as it is and settings kept under any other DefPath are not touched: mend or "
           "replace the file and start again to use them.";
}

void reportConfigIni(const std::string& file, const AppPaths& paths)
{
    const std::string report = configIniReport(file, paths);
    if (report.empty())
        return;
    programlog::write(QtWarningMsg, QString::fromStdString(report));
    // The report goes through "%s" because a percent sign in a path would otherwise be read as a
    // format.
    std::fprintf(stderr, "%s\n", report.c_str());
}

} // namespace tessel
