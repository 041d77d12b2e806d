#pragma once
// What an alert does outside its windows: the sound (a wave file, or the system's alert sound
// for an empty path), the flash of the main window and the tray balloon (which the alerts feature
// asks of the frame). Each goes through a hook when one is set, so tests record what would have
// been played or shown.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tessel {

// The system's alert sound: a wave file of this name in the program folder.
inline constexpr char16_t kAlertSoundAlias[] = u"SystemExclamation";

struct AlertOutputHooks {
    // path: the wave file, or kAlertSoundAlias with alias set. Returns whether it plays.
    std::function<bool(const std::u16string& path, bool alias)> sound;
    std::function<void(QWidget* window)> flash;
    std::function<void(const QString& title, const QString& text)> balloon;
};
AlertOutputHooks& alertOutputHooks();

// Plays asynchronously, without a default sound when the file is missing; false when it
// cannot be played.
bool PlayAlertSound(const std::u16string& path);
void FlashAlertWindow(QWidget* window);

// A wave file: bytes 0-3 "RIFF" and 8-11 "WAVE" (missing bytes count as 0).
bool IsWaveFile(const std::u16string& path);

} // namespace tessel
