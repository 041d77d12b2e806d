/*
 * Keeps at most one open video in a shared slot, which the functions here fill, use and empty.
 * Opening builds the player, its sound output and its video widget in a local object, waits in a
 * nested event loop for the media to load, and moves the object into the slot only on success.
 * Play and status calls therefore find either a loaded video or an empty slot, and closing empties
 * the slot before it takes the video apart.
 */
#include "basic/controls/video/mci_player.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

#include <memory>

namespace basic {

namespace {

constexpr int kOpenTimeoutMs = 5000;

const QString kNotOpen = QStringLiteral("The device KtMCIPlay is not open.");

// The player and sound output belong to this object, but the widget belongs to its parent window.
// Deletion therefore goes through `guard`, which turns null when the window has deleted the widget
// first; `video` would then be left dangling.
struct Device {
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    QVideoWidget* video = nullptr;  // a child of the caller's window, which may delete it
    QPointer<QVideoWidget> guard;
};

// An empty pointer means that no video is open. Callers get a reference, so they can fill or empty
// the slot through it.
std::unique_ptr<Device>& device()
{
    static std::unique_ptr<Device> open;
    return open;
}

// Waits until the player has loaded the source or found it unusable; the open is synchronous
// for its callers.
bool waitLoaded(QMediaPlayer& player, QString& error)
{
    // True once waiting has nothing more to bring, for good or bad; the checks after the loop tell
    // the outcomes apart.
    auto done = [&player] {
        const auto status = player.mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia
            || status == QMediaPlayer::BufferedMedia || player.error() != QMediaPlayer::NoError;
    };
    // Loading may have ended before this call. The loop would then get no further signal and run
    // until the timeout.
    if (!done()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
            if (done())
                loop.quit();
        });
        // An error ends the wait at once, even if the media status does not change with it.
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        timeout.start(kOpenTimeoutMs);
        loop.exec();
    }
    // The player's own error comes first because its text says more than the fixed ones below.
    if (player.error() != QMediaPlayer::NoError) {
        error = player.errorString();
        return false;
    }
    if (player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        error = QStringLiteral("The file cannot be played.");
        return false;
    }
    // Still not done here means that the timer ended the loop: 5000 ms passed without a load or an
    // error.
    if (!done()) {
        error = QStringLiteral("The file did not open in time.");
        return false;
    }
    return true;
}

// Qt Multimedia picks its backend once per process, at the first media object. The GStreamer
// backend of this Qt version crashes while making a player on machines without the GStreamer
// plugin packages, so the FFmpeg backend (shipped with Qt Multimedia) is the default here;
// QT_MEDIA_BACKEND set by the user still wins.
void chooseMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

} // namespace

bool MciOpenVideo(QWidget* window, QSize& size, QString& answer, const QString& path)
{
    // Reset before any check, so that every failing return, a refused second open included, leaves
    // (0, 0).
    size = QSize(0, 0);
    if (device()) {
        answer = QStringLiteral("The alias KtMCIPlay is already in use.");
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        answer = QStringLiteral("Cannot open \"%1\": no such file.").arg(path);
        return false;
    }
    // Has to run before the player below is made, since the backend is chosen with the first media
    // object.
    chooseMediaBackend();
    auto opened = std::make_unique<Device>();
    opened->player = std::make_unique<QMediaPlayer>();
    opened->audio = std::make_unique<QAudioOutput>();
    opened->player->setAudioOutput(opened->audio.get());
    opened->video = new QVideoWidget(window);
    opened->guard = opened->video;
    opened->player->setVideoOutput(opened->video);
    opened->player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    QString error;
    if (!waitLoaded(*opened->player, error)) {
        answer = QStringLiteral("Cannot open \"%1\": %2").arg(path, error);
        // The player lets go of the widget before the widget is deleted. The nested loop in
        // waitLoaded handles other events too, so the window may have deleted the widget already;
        // `guard` is then null and the delete does nothing.
        opened->player->setVideoOutput(static_cast<QObject*>(nullptr));
        delete opened->guard.data();
        return false;
    }
    answer = QStringLiteral("1");
    if (window) {
        opened->video->setGeometry(window->rect());
        opened->video->show();
    }
    // The size comes from the file's metadata, or else from the video sink. If neither has a valid
    // one, `size` stays (0, 0) although the open succeeds.
    QSize source = opened->player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (!source.isValid() && opened->video->videoSink())
        source = opened->video->videoSink()->videoSize();
    if (source.isValid())
        size = source;
    // Stored last: on the failure paths above the slot stays empty and the local object frees the
    // player.
    device() = std::move(opened);
    return true;
}

bool MciPlay(QString& answer)
{
    if (!device()) {
        answer = kNotOpen;
        return false;
    }
    device()->player->play();
    answer.clear();
    return true;
}

bool MciPlay()
{
    QString answer;
    return MciPlay(answer);
}

void MciClose()
{
    // Taking the device out first empties the slot before the player is stopped, so the alias is
    // free from here on. A second close finds nothing and returns.
    std::unique_ptr<Device> closing = std::move(device());
    if (!closing)
        return;
    closing->player->stop();
    closing->player->setVideoOutput(static_cast<QObject*>(nullptr));
    delete closing->guard.data();
}

void MciCloseDevice() { MciClose(); }

// False has two meanings, a video that is playing or paused and no open video at all; only the
// answer text tells them apart.
bool MciIsStopped(QString& answer)
{
    if (!device()) {
        answer = kNotOpen;
        return false;
    }
    switch (device()->player->playbackState()) {
    case QMediaPlayer::PlayingState: answer = QStringLiteral("playing"); break;
    case QMediaPlayer::PausedState: answer = QStringLiteral("paused"); break;
    case QMediaPlayer::StoppedState: answer = QStringLiteral("stopped"); break;
    }
    return answer.toUpper() == QLatin1String("STOPPED");
}

} // namespace basic
