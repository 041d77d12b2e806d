#pragma once
// The clean-shutdown flag `OffOk` (Tessel\Config, one byte): 0 while the program runs, 2 once
// the main frame is destroyed, 1 after a clean end. A start that finds anything but 1 knows the
// previous run did not end in order.

#include <cstdint>
#include <string>

namespace tessel {

// Reads the previous value (1 when missing or not one byte long) and writes 0.
std::uint8_t beginRun();
// The main frame was destroyed: writes 2.
void markFrameDestroyed();
// The process ends: a stored 2 becomes 1.
void finishRun();

// Deletes every file (not sub-folders) directly in the folder; failures are passed over.
void clearFolderFiles(const std::string& folder);

// Keeps the newest nine server-command logs ("<number>.slog", newest = largest number) in the
// folder and deletes the rest.
void pruneServerCmdLogs(const std::string& folder);

} // namespace tessel
