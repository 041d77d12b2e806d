/*
 * Maps chart periods to list positions, bar counts and file names, and carries a window's period
 * settings over to other views. Indicator parameters travel as whole files, copied for each period
 * in the list, while the period and styles travel as single values in a profile file that Write
 * fills and Read parses. Both file name functions append straight to the folder, so it must end
 * with a separator.
 */
#include "tessel/views/chart_periods.h"

#include "basic/ktregistry.h"
#include "platform/profile.h"

#include <QFile>
#include <QString>

namespace tessel {

// Both numbers must match: (15, 30) gives 3, but (16, 5) gives -1 because a day exists only with
// sub 1.
int PeriodIndex(std::uint8_t cycle, std::uint8_t sub)
{
    for (std::size_t i = 0; i < kChartPeriods.size(); ++i)
        if (kChartPeriods[i].cycle == cycle && kChartPeriods[i].sub == sub)
            return int(i);
    return -1;
}

void BarCounts::Read()
{
    KtRegistry config(u"Tessel\\Config");
    // ReadInt takes only a value of exactly four bytes; anything else keeps the count.
    config.ReadInt(u"CountDay", day);
    config.ReadInt(u"CountWeek", week);
    config.ReadInt(u"CountMonth", month);
    config.ReadInt(u"CountMin", minute);
}

// The sub-period plays no part, so the 1-minute and the 60-minute chart share one count.
std::int32_t BarCounts::forCycle(std::uint8_t cycle) const
{
    switch (cycle) {
    case kCycleMinute: return minute;
    case kCycleDay: return day;
    case kCycleWeek: return week;
    case kCycleMonth: return month;
    default: return 100;
    }
}

// W 2, S 3 and the day period give "IndData[2-3-16-1].dat" behind the folder.
std::u16string IndicatorFile(std::u16string_view configDir, std::int32_t w, std::int32_t s, ChartPeriod period)
{
    return std::u16string(configDir) +
           QStringLiteral("IndData[%1-%2-%3-%4].dat").arg(w).arg(s).arg(period.cycle).arg(period.sub).toStdU16String();
}

std::u16string HandOverIndicatorFile(std::u16string_view configDir, std::u16string_view prefix, ChartPeriod period)
{
    return std::u16string(configDir) + std::u16string(prefix) +
           QStringLiteral("[%1-%2].dat").arg(period.cycle).arg(period.sub).toStdU16String();
}

bool CopyIndicatorFilesForHandOver(std::u16string_view configDir, std::int32_t w, std::int32_t s,
                                   std::u16string_view prefix)
{
    bool ok = true;
    for (const ChartPeriod& p : kChartPeriods) {
        const QString from = QString::fromStdU16String(IndicatorFile(configDir, w, s, p));
        if (!QFile::exists(from))
            continue;
        const QString to = QString::fromStdU16String(HandOverIndicatorFile(configDir, prefix, p));
        // Copy beside the target first, so a failed copy never leaves a half-written file.
        const QString temp = to + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a leftover from an earlier run would make the copy
        // fail.
        QFile::remove(temp);
        if (!QFile::copy(from, temp)) {
            ok = false;
            continue;
        }
        // QFile::rename does not replace an existing file either, so the old copy has to go first.
        QFile::remove(to);
        if (!QFile::rename(temp, to)) {
            QFile::remove(temp);
            ok = false;
        }
    }
    return ok;
}

HandOver HandOver::Read(const std::u16string& file)
{
    const std::string path = QString::fromStdU16String(file).toStdString();
    // As a profile integer: the default only for a missing key; otherwise the leading decimal
    // number of the value, 0 when it has none.
    static constexpr char16_t kMissing[] = u"\n";
    const auto value = [&path](std::u16string_view key, std::uint8_t fallback) {
        const std::u16string text = platform::profile::readString(path, kSection, key, kMissing, 32);
        if (text == kMissing)
            return fallback;
        std::size_t i = 0;
        // The i++ steps past a sign of either kind, while only a minus makes the number negative.
        const bool negative = !text.empty() && (text[0] == u'-' || text[0] == u'+') && text[i++] == u'-';
        std::int64_t n = 0;
        // Stopping once n reaches 2^30 keeps a long run of digits from overflowing the 64-bit sum.
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && n < (1 << 30); ++i)
            n = n * 10 + (text[i] - u'0');
        // Only the low byte survives: "300" gives 44 and "-1" gives 255.
        return std::uint8_t(negative ? -n : n);
    };
    HandOver h;
    // Write takes its key from the caller, who must use these exact spellings, "CycelType"
    // included, or Read falls back to the default.
    h.cycle = value(u"CycelType", h.cycle);
    h.sub = value(u"sCycelType", h.sub);
    h.klineType = value(u"KLineType", h.klineType);
    h.indLineType = value(u"IndLineType", h.indLineType);
    h.indType = value(u"IndType", h.indType);
    return h;
}

bool HandOver::Write(const std::u16string& file, std::u16string_view key, std::int32_t value)
{
    return platform::profile::writeString(QString::fromStdU16String(file).toStdString(), kSection, key,
                                          QString::number(value).toStdU16String());
}

} // namespace tessel
