/*
 * Builds the name of a window's log file and appends time-stamped lines to it.
 * StrategyLogFile::write passes a line on at once or, while a Hold lives, keeps it in held_; both
 * ways end in the AppendStrategyLog that takes a span, the one place that opens the file. The path
 * must be set by open() before the first write or flush.
 */
#include "ordaxis/strategy/strategy_log.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QString>

#include <cstdio>

namespace ordaxis {

std::string StrategyLogFolder(const std::string& dataRoot)
{
    return dataRoot + "Order/Record/";
}

std::u16string ServerTimeText(std::int64_t serverTime, bool date)
{
    // Beyond four-digit years the local time has no text of this form.
    constexpr std::int64_t kLastSecond = 253402300799;   // 9999-12-31 23:59:59 UTC
    if (serverTime < 0 || serverTime > kLastSecond)
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(serverTime);
    if (!local.isValid())
        return {};
    return local.toString(date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("HH:mm:ss")).toStdU16String();
}

std::string StrategyLogPath(const std::string& dataRoot, std::u16string_view nameFormat, std::int64_t serverTime,
                            std::u16string_view windowNo)
{
    std::u16string name(nameFormat);
    const std::u16string fill = ServerTimeText(serverTime, true) + u"_" + std::u16string(windowNo);
    // Only the first "%s" is replaced. A format without one gets the day and window number at its
    // end, so the names still differ by day and window.
    if (const std::size_t at = name.find(u"%s"); at != std::u16string::npos)
        name.replace(at, 2, fill);
    else
        name += fill;
    return StrategyLogFolder(dataRoot) + platform::toNarrow(name + u".txt", platform::CP_UTF8);
}

void AppendStrategyLog(const std::string& path, std::int64_t serverTime, std::u16string_view text)
{
    const StrategyLogLine line{serverTime, std::u16string(text)};
    AppendStrategyLog(path, std::span(&line, 1));
}

void AppendStrategyLog(const std::string& path, std::span<const StrategyLogLine> lines)
{
    std::u16string text;
    for (const StrategyLogLine& line : lines)
        text += u"<" + ServerTimeText(line.serverTime) + u">" + line.text + u"\r\n";
    const std::string bytes = platform::toNarrow(text);
    // Binary mode keeps the CR LF built above; text mode on Windows would add a second CR.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void StrategyLogFile::write(StrategyLogLine line)
{
    if (holds_ > 0)
        held_.push_back(std::move(line));
    else
        AppendStrategyLog(path_, std::span(&line, 1));
}

void StrategyLogFile::flush()
{
    // Opening with "ab" creates the file, so a hold without lines must not get that far.
    if (!held_.empty())
        AppendStrategyLog(path_, held_);
    held_.clear();
}

} // namespace ordaxis
