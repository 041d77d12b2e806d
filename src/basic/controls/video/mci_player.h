#pragma once
// The video player of the start-up animation: one video at a time, opened under the device
// alias "KtMCIPlay" and shown in a window, played through Qt Multimedia.
//
// Every call leaves its answer text in `answer`: "1" for a successful open, the mode in lower
// case ("stopped", "playing", "paused") for a status, an error text when the call failed.

#include <QSize>
#include <QString>

class QWidget;

namespace basic {

constexpr char kMciAlias[] = "KtMCIPlay";

// Opens the video file and shows it in `window` (filling it). On success returns true and
// `size` is the video's width and height; otherwise `size` stays (0, 0), the answer says why,
// and nothing stays open.
bool MciOpenVideo(QWidget* window, QSize& size, QString& answer, const QString& path);
// Plays the open video from where it stands; false when none is open.
bool MciPlay(QString& answer);
bool MciPlay();
// Closes the open video, if any.
void MciClose();
void MciCloseDevice();
// True when the open video has stopped (played to its end or never started).
bool MciIsStopped(QString& answer);

} // namespace basic
