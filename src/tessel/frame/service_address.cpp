/*
 * Reads string settings from the registry key Tessel\Link, giving an empty string for a value that
 * cannot be read; ConfiguredNewsHost then falls back to the quote server's host.
 */
#include "tessel/frame/service_address.h"

#include "tessel/shell/tessel_app.h"

#include "basic/ktregistry.h"

#include <cstdint>

namespace tessel {

namespace {

constexpr std::uint32_t kSettingChars = 256;

} // namespace

QString LinkSetting(std::u16string_view name)
{
    char16_t buffer[kSettingChars] = {};
    if (!KtRegistry(u"Tessel\\Link").ReadString(name, buffer, kSettingChars))
        return QString();
    // fromUtf16 reads up to a zero, so a value that fills the buffer must be ended here.
    buffer[kSettingChars - 1] = 0;
    return QString::fromUtf16(buffer);
}

QString ConfiguredNewsHost(TesselApp* app)
{
    const QString configured = LinkSetting(u"NewsHost");
    if (!configured.isEmpty())
        return configured;
    if (app && !app->settings().link.host.empty())
        return QStringLiteral("http://") + QString::fromStdU16String(app->settings().link.host);
    return QString();
}

} // namespace tessel
