#pragma once
// Broker web pages open in the user's browser through the desktop, and only web addresses do:
// an address from the settings that names anything else (a file, a program) is refused.

#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

namespace ordaxis {

// Opens the page when its address is http or https; false (and a warning) otherwise.
bool openWebPage(const QUrl& url);

// The address base?name=value&..., each value percent-encoded; an empty base gives an empty URL.
QUrl webPageAddress(const QString& base, const std::vector<std::pair<QString, QString>>& query);

} // namespace ordaxis
