// The application object's settings package commands and the restore at start-up.
#include "tessel/shell/tessel_app.h"

#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "tessel/shell/app_texts.h"
#include "tessel/shell/program_log.h"
#include "tessel/shell/settings_package.h"

#include <QFile>
#include <QString>

namespace tessel {

namespace {

// The items go into one message, one to a line, which is shown once after the loop, while each of
// them gets a log line of its own. A text id that yields null gives an empty first line, since a
// string must not be built from a null pointer.
void tellWithItems(KtLangText& texts, int text, const std::vector<std::string>& items)
{
    std::u16string message = texts.GetText(text) ? texts.GetText(text) : u"";
    for (const std::string& item : items) {
        message += u"\n";
        message += QString::fromStdString(item).toStdU16String();
        programlog::write(QtWarningMsg, QStringLiteral("Settings package: ") + QString::fromStdString(item));
    }
    platform::messageBox(nullptr, message, {}, platform::MB_OK | platform::MB_ICONWARNING);
}

// Copies a package over the pending one as a whole or not at all.
bool copyOver(const QString& from, const QString& to)
{
    // Copying to a neighbour first, "x.part" for "x", keeps a copy that breaks off from touching
    // the target. A leftover neighbour has to go, because QFile::copy does not overwrite.
    const QString temp = to + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    // QFile::rename does not replace an existing file either. The result needs no check: a target
    // that was missing is no obstacle, and one that stayed makes the rename fail.
    QFile::remove(to);
    if (QFile::rename(temp, to))
        return true;
    QFile::remove(temp);
    return false;
}

} // namespace

bool TesselApp::ExportSettings(QWidget* parent)
{
    const std::optional<std::string> target = platform::getSaveFileName(parent, texts_.GetText(TEXT_SETTINGS_FILTER), u"osf");
    if (!target)
        return false;
    if (exportSettingsPackage(paths_, *target))
        return true;
    tellWithItems(texts_, TEXT_SETTINGS_NOT_WRITTEN, {*target});
    return false;
}

bool TesselApp::ImportSettings(QWidget* parent)
{
    const std::optional<std::string> chosen = platform::getOpenFileName(parent, texts_.GetText(TEXT_SETTINGS_FILTER));
    if (!chosen)
        return false;
    const std::string pending = pendingPackagePath(paths_);
    if (!copyOver(QString::fromStdString(*chosen), QString::fromStdString(pending))) {
        tellWithItems(texts_, TEXT_SETTINGS_NOT_WRITTEN, {pending});
        return false;
    }
    platform::messageBox(parent, texts_.GetText(TEXT_RESTART_FOR_IMPORT), {}, platform::MB_OK);
    // Only the copy has been made by now; ApplyPendingSettings puts the settings in place at a
    // later start. So false comes back here too, as after a cancel.
    return false;
}

bool TesselApp::ApplyPendingSettings()
{
    std::vector<std::string> failed;
    // Only a package that did not load gives false; having none waiting counts as success.
    switch (applyPendingPackage(paths_, &failed)) {
    case PendingResult::NotLoaded:
        programlog::write(QtWarningMsg, QStringLiteral("Settings package: the waiting package did not load; deleted."));
        return false;
    case PendingResult::Partly:
        // The package loaded: what could be restored is in place, the rest is named.
        tellWithItems(texts_, TEXT_SETTINGS_NOT_RESTORED, failed);
        return true;
    case PendingResult::None:
    case PendingResult::Restored:
        return true;
    }
    return true;
}

} // namespace tessel
