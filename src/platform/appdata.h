#pragma once
// The user's own folders, where per-user files of every program live:
// - the application-data folder: the XDG data folder, $XDG_DATA_HOME, else ~/.local/share;
// - the cache folder, for copies the user could lose without harm: $XDG_CACHE_HOME, else
//   ~/.cache (private to the user, unlike the temporary folder that every user shares).
// No trailing '/'.

#include <string>

namespace platform {

std::string appDataFolder();
std::string cacheFolder();

} // namespace platform
