#pragma once
// The base addresses of the program's own information services, read from their settings
// under Tessel\Link.

#include <QString>

#include <string_view>

namespace tessel {

// A string value under Tessel\Link (at most 255 characters), or empty.
QString LinkSetting(std::u16string_view name);

class TesselApp;

// The news service as configured: the value "NewsHost", else http on the quote server's host
// (empty when neither is set). Not checked: see ServiceBase.
QString ConfiguredNewsHost(TesselApp* app);

// Scheme, host and port of a configured base ("http://news.local:81/any" gives
// "http://news.local:81"); empty unless it is an http(s) address with a host.
QString ServiceBase(const QString& configured);

} // namespace tessel
