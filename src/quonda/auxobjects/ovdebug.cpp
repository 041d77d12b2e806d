/*
 * Puts script output into a log window and into files. Lines for the window pass through addLine,
 * whether they come from ShowLog, from a notice or from a refused SaveLog; what SaveLog accepts
 * goes only to disk. Both writers convert the icon before anything else, so a bad icon leaves
 * window and file alone. SaveLog then checks the name and the size limits and opens the file last.
 * A list of live objects lets the static Notice find a window without being given one.
 */
#include "quonda/auxobjects/ovdebug.h"

#include "quonda/windows/ovshowlog.h"

#include "platform/codepage.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace quonda {

using platform::Variant;

namespace {

// A plain file name: no folder part, not "." or "..", not empty.
bool isPlainFileName(const std::u16string& name)
{
    // The colon is refused along with the slashes because on Windows it follows a drive letter or
    // starts a stream name. An embedded NUL would end the path early in the c_str() given to
    // fopen, so the file opened would not be the one checked.
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"/\\:") == std::u16string::npos && name.find(char16_t(0)) == std::u16string::npos;
}

// The OVDebug objects alive, oldest first: notices go to the newest. Objects are made and
// released on the window thread only.
std::vector<COVDebug*>& liveLogs()
{
    static std::vector<COVDebug*> logs;
    return logs;
}

std::optional<int> iconOf(const Variant& v)
{
    // The range passed in makes the narrowing cast lossless. Callers turn an empty result into
    // DISP_E_OVERFLOW.
    const std::optional<int64_t> n = ScriptInteger(v, INT32_MIN, INT32_MAX);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

} // namespace

COVDebug::COVDebug() : ctrl_(CQuondaCtrl::instance())
{
    bindMethod(ovdebug::kShowLog, &COVDebug::ShowLog);
    bindMethod(ovdebug::kSaveLog, &COVDebug::SaveLog);
    bindMethod(ovdebug::kClearLog, &COVDebug::ClearLog);
    liveLogs().push_back(this);
}

COVDebug::~COVDebug()
{
    std::erase(liveLogs(), this);
    // The QPointer is null when the owner window has already deleted the log window, and deleting
    // null does nothing.
    delete window_.data();
}

void COVDebug::Notice(CQuondaCtrl* ctrl, const std::u16string& line)
{
    // Constructors append, so back() is the newest object; when that one is destroyed, the next
    // older one takes over the notices.
    if (!liveLogs().empty()) {
        liveLogs().back()->addLine(QString::fromStdU16String(line), kWarningIcon);
        return;
    }
    if (ctrl != nullptr)
        ctrl->WriteLog("%s", platform::toNarrow(line, platform::CP_UTF8).c_str());
}

std::string COVDebug::logFolder() const
{
    return ctrl_ != nullptr ? ctrl_->paths().dataRoot + "ScriptLog/" : std::string();
}

std::u16string COVDebug::logLine(std::u16string text)
{
    if (text.size() <= kMaxLineLength)
        return text;
    // The length is read before the cut because the suffix reports it. The suffix comes on top of
    // the limit: 5,000 characters become the first 4,000 followed by " ... [cut, 5000
    // characters]".
    const std::size_t length = text.size();
    text.resize(kMaxLineLength);
    return text + u" ... [cut, " + QString::number(length).toStdU16String() + u" characters]";
}

void COVDebug::ShowLog(const Variant& sLog, const Variant& iIcon)
{
    const std::optional<int> icon = iconOf(iIcon);
    if (!icon) {
        fail(platform::DISP_E_OVERFLOW);
        return;
    }
    addLine(QString::fromStdU16String(ScriptText(sLog)), *icon);
}

void COVDebug::addLine(const QString& text, int icon)
{
    const QString line = text.size() > static_cast<qsizetype>(kMaxLineLength)
                             ? QString::fromStdU16String(logLine(text.toStdU16String()))
                             : text;
    QWidget* owner = ctrl_ != nullptr ? ctrl_->ownerWindow() : nullptr;
    // window_ turns null when the owner deletes the window, so the next line makes a new one.
    if (!window_)
        window_ = new OVShowLog(owner);
    // A line that arrives while the owner is minimised is still added to the hidden window, which
    // shows with the first line after the owner is restored.
    if (window_->isHidden() && (owner == nullptr || !owner->isMinimized()))
        window_->show();
    window_->AddLine(line, icon);
}

void COVDebug::SaveLog(const Variant& iFileName, const Variant& sLog, const Variant& iIcon)
{
    const std::optional<int> icon = iconOf(iIcon);
    if (!icon) {
        fail(platform::DISP_E_OVERFLOW);
        return;
    }
    const std::u16string name = ScriptText(iFileName);
    const std::string folder = logFolder();
    if (folder.empty())
        return;
    if (!isPlainFileName(name)) {
        ctrl_->WriteLog("OVDebug::SaveLog: refused file name %s (only a plain file name in %s)",
                        platform::toNarrow(name, platform::CP_UTF8).c_str(), folder.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + platform::toNarrow(name, platform::CP_UTF8);
    // Built in full before the size check, because the limits count encoded bytes, including the
    // icon and the line ending.
    const std::string text = platform::toNarrow(logLine(ScriptText(sLog)), platform::CP_ACP) + " <" +
                             std::to_string(*icon) + ">\r\n";
    // file_size sets ec when the file does not exist yet, and its size then counts as 0.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!roomFor(name, ec ? 0 : static_cast<std::int64_t>(size), static_cast<std::int64_t>(text.size())))
        return;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    written_ += static_cast<std::int64_t>(text.size());
}

bool COVDebug::roomFor(const std::u16string& name, std::int64_t size, std::int64_t bytes)
{
    // A line that lands exactly on a limit still fits: with 100 bytes left, 100 are accepted and
    // 101 refused.
    if (written_ + bytes > bounds_.writtenBytes) {
        if (!saidAllWritten_)
            addLine(QStringLiteral("OVDebug.SaveLog: %1 of log lines written, no more are written")
                        .arg(QLocale::c().formattedDataSize(bounds_.writtenBytes, 0, QLocale::DataSizeTraditionalFormat)),
                    kWarningIcon);
        saidAllWritten_ = true;
        return false;
    }
    if (size + bytes > bounds_.fileBytes) {
        // insert reports true only the first time a name goes in, so each full file is announced
        // once. The set only silences repeats; the size is measured again on each call.
        if (fullFiles_.insert(name).second)
            addLine(QStringLiteral("OVDebug.SaveLog: %1 holds %2, no more lines are written to it")
                        .arg(QString::fromStdU16String(name),
                             QLocale::c().formattedDataSize(bounds_.fileBytes, 0, QLocale::DataSizeTraditionalFormat)),
                    kWarningIcon);
        return false;
    }
    return true;
}

void COVDebug::ClearLog()
{
    if (window_)
        window_->Clear();
}

} // namespace quonda
