/*
 * Turns a running byte count into the traffic pane's text. tick keeps the last total and passes
 * the growth since then to format as the speed, while idleShown_ lets the zero-speed text through
 * once per pause.
 */
#include "tessel/frame/traffic_meter.h"

#include <QString>

namespace tessel {

std::u16string TrafficMeter::format(std::u16string_view format, std::uint64_t total, double speed)
{
    double shown = static_cast<double>(total) / 1024.0;
    const char* unit = "KB";
    // Exactly 1024 keeps its unit: 1048576 bytes show as 1024 KB, 2097152 as 2 MB.
    if (shown > 1024.0) {
        shown /= 1024.0;
        unit = "MB";
        if (shown > 1024.0) {
            shown /= 1024.0;
            unit = "GB";
        }
    }
    const QByteArray pattern = QString::fromUtf16(format.data(), qsizetype(format.size())).toUtf8();
    return QString::asprintf(pattern.constData(), shown, unit, speed).toStdU16String();
}

std::optional<std::u16string> TrafficMeter::tick(std::uint64_t total, std::u16string_view pattern)
{
    if (total > last_) {
        const double speed = static_cast<double>(total - last_) / 1024.0;
        last_ = total;
        idleShown_ = false;
        return format(pattern, total, speed);
    }
    if (idleShown_)
        return std::nullopt;
    idleShown_ = true;
    return format(pattern, total, 0.0);
}

} // namespace tessel
