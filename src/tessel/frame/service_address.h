#pragma once
// The settings of the program's own information services
// under Tessel\Link; InfoBase (web_dlg.h) checks a configured base.

#include <QString>

#include <string_view>

namespace tessel {

// A string value under Tessel\Link (at most 255 characters), or empty.
QString LinkSetting(std::u16string_view name);

class TesselApp;

// The news service as configured: the value "NewsHost", else http on the quote server's host
// (empty when neither is set). Not checked: see InfoBase (web_dlg.h).
QString ConfiguredNewsHost(TesselApp* app);

} // namespace tessel
