/*
 * Produces an alert's sound and window flash, or hands them to a hook when one is set.
 * PlayAlertSound maps an empty path to the system sound's file, checks the file's head and starts
 * an effect that deletes itself.
 */
#include "tessel/watchwin/alert_outputs.h"

#include "platform/programdir.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace tessel {

AlertOutputHooks& alertOutputHooks()
{
    static AlertOutputHooks hooks;
    return hooks;
}

bool IsWaveFile(const std::u16string& path)
{
    QFile file(QString::fromStdU16String(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(44);
    head.append(QByteArray(44 - head.size(), '\0'));   // missing bytes count as 0
    return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

bool PlayAlertSound(const std::u16string& path)
{
    const bool alias = path.empty();
    // Asked before the file is checked, so a hook also hears of a sound whose file is missing.
    if (const auto& hook = alertOutputHooks().sound)
        return hook(alias ? std::u16string(kAlertSoundAlias) : path, alias);
    const QString file = alias ? QString::fromStdString(platform::programFolder()) + QString::fromUtf16(kAlertSoundAlias) + ".wav"
                               : QString::fromStdU16String(path);
    if (!IsWaveFile(file.toStdU16String()))
        return false;
    // One effect per sound, gone when it has played.
    auto* effect = new QSoundEffect(qApp);
    // The signal also comes when playing starts, hence the test.
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    // A file that fails to load never starts playing, so the slot above would not delete its
    // effect.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
    return true;
}

void FlashAlertWindow(QWidget* window)
{
    if (const auto& hook = alertOutputHooks().flash)
        return hook(window);
    QApplication::alert(window);
}

} // namespace tessel
