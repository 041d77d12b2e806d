/*
 * Asks for one commodity's level by way of a file. ask removes the old file, builds the address
 * and starts the download; its callback reads and deletes the file, then passes the level on.
 */
#include "tessel/risk/risk_light_request.h"

#include <QFile>
#include <QString>

namespace tessel {

RiskLightRequest::RiskLightRequest(QString file, RiskClockSource clock) : file_(std::move(file)), clock_(std::move(clock)) {}

std::u16string RiskLightRequest::Query(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code)
{
    return QStringLiteral("CMD=GETRISK&&MEXCH=%1&SEXCH=%2&SYMBOL=%3")
        .arg(mainExch)
        .arg(subExch)
        .arg(QString::fromStdU16String(code))
        .toStdU16String();
}

int RiskLightRequest::LevelOf(const QString& answer)
{
    const QString first = answer.section(u';', 0, 0);
    // "1#0#2330#1,1,0" leaves "1,1,0", so level 2. Without a '#', lastIndexOf gives -1 and the
    // whole field is read.
    const QString flags = first.mid(first.lastIndexOf(u'#') + 1);
    int level = 0;
    for (const QString& flag : flags.split(u','))
        if (flag.trimmed() == u"1")
            ++level;
    return level;
}

void RiskLightRequest::ask(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code,
                           std::function<void(int)> done)
{
    // An answer left from an earlier request must not stand for this one.
    QFile::remove(file_);
    const QUrl url = RiskQueryUrl(RiskServiceAddress(), Query(mainExch, subExch, code), clock_());
    // The success flag can be ignored: the file was removed above and a failed download writes
    // none, so readAndDelete then returns -1.
    download_.get(url, file_, [this, done = std::move(done)](bool) {
        const int level = readAndDelete();
        if (done)
            done(level);
    });
}

int RiskLightRequest::readAndDelete() const
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const int level = LevelOf(QString::fromUtf8(file.read(RiskDownload::kAnswerLimit)));
    file.close();
    file.remove();
    return level;
}

} // namespace tessel
