#pragma once
// The updater started at exit.
//
// A non-empty `Updater` value in Tessel\Config asks for an update. The value is only that
// request: the program started is always the fixed "TesselUpdater" in the program folder, never
// a path taken from the registry (which a restored settings package can write).

#include <string>

namespace tessel {

constexpr char kUpdaterFileName[] = "TesselUpdater";

// Starts the updater when one is asked for, detached, with the program folder as working
// folder and no arguments. True when a program was started.
bool startUpdater(const std::string& programFolder);

} // namespace tessel
