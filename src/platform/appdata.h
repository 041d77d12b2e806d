#pragma once
// The user's application-data folder, where per-user files of every program live: the XDG data
// folder, $XDG_DATA_HOME, else ~/.local/share. No trailing '/'.

#include <string>

namespace platform {

std::string appDataFolder();

} // namespace platform
