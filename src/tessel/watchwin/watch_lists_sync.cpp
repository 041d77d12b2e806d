// The watch lists through the cloud-sync server: saved lists are exported as XML and uploaded,
// a downloaded copy replaces the user's portfolio when it is newer than the last sync, and the
// upload waits, pumping messages, until the server answered.
#include "tessel/watchwin/watch_lists.h"

#include "basic/ktregistry.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quonda_lookup.h"
#include "quonda/drivers/symbase.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com_xml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

namespace tessel {

namespace {

constexpr int kMsgSyncDone = 26;
constexpr int kMsgSyncFailed = 29;
// A transfer reports its end (or its failure) well within this; the wait never hangs the window.
constexpr qint64 kUploadWaitMs = 120000;

// The data centre's commodities for the XML export: handle from the reference, and the
// reference and name read back.
class FrameCommodities : public WatchListCommodities {
public:
    FrameCommodities(quonda::CDQuonda& quonda, platform::Dispatch* symbolAux) : lookup_(quonda, symbolAux), symbols_(symbolAux) {}
    std::int64_t find(const quonda::SymBaseW& ref) override { return lookup_.find(ref); }
    bool describe(std::int64_t handle, quonda::SymBaseW& out) override { return lookup_.describe(handle, out); }
    std::u16string name(std::int64_t handle) override
    {
        symbols_.put_Handle(handle);
        return symbols_.get_Name();
    }

private:
    quonda::QuondaCommodityLookup lookup_;
    quonda::SymbolAuxDriver symbols_;
};

} // namespace

void WatchLists::attachCloudSync()
{
    quonda::CDQuonda* quote = host_.quote();
    // Without the class the sync stays off: every call on the empty driver is none.
    cloudsSyn_.bind(quonda::CloudsSynDriver::kClsid, quote ? quote->GetHandle() : 0);
    KtRegistry cloud(u"Tessel\\CloSyn\\");
    char16_t address[260] = {};
    if (!cloud.ReadString(u"HostAddress", address, 260))
        return;
    cloudsSyn_.put_HostAddress(address);
    std::uint16_t port = 0;
    if (cloud.ReadWord(u"HostPort", port))
        cloudsSyn_.put_HostPort(port);
}

std::u16string WatchLists::syncFile(bool downloaded) const
{
    const LinkSettings& link = host_.app().settings().link;
    return QString::fromStdString(host_.app().paths().dataRoot).toStdU16String() + (downloaded ? u"Quote/DownLoad/" : u"") +
           link.soft + u"_" + link.comp + u"_" + user_ + u".xml";
}

void WatchLists::SaveUserCom(int mode)
{
    const LinkSettings& link = host_.app().settings().link;
    // Only the lists of a known user, and only when they changed.
    if (user_.empty() || link.soft.empty() || link.comp.empty() || !userCom_.Changed())
        return;
    const std::u16string portfolio = listFile(user_);
    if (!userCom_.SaveFile(portfolio))
        return;
    if (mode != 0 && !autoSync_)
        return;
    quonda::CDQuonda* quote = host_.quote();
    if (!quote)
        return;
    FrameCommodities commodities(*quote, host_.viewContext().symbolAux);
    const UserComXmlOrigin origin{link.soft, link.comp, link.userSn, platform::userUiLanguage()};
    const std::u16string xml = syncFile(false);
    if (!ExportUserComXml(portfolio, xml, commodities, origin))
        return;
    uploadSyncFile(xml);
}

void WatchLists::LoadUserComFromCloud()
{
    const LinkSettings& link = host_.app().settings().link;
    cloudsSyn_.DownFile(link.comp, link.soft, user_, syncFile(true));
}

void WatchLists::uploadSyncFile(const std::u16string& xml)
{
    const LinkSettings& link = host_.app().settings().link;
    syncBusy_ = true;
    cloudsSyn_.UpLoadFile(link.comp, link.soft, user_, xml);
    // The server's answer arrives as cloud-sync events on this thread.
    QElapsedTimer waited;
    waited.start();
    while (syncBusy_ && !closed_ && waited.elapsed() < kUploadWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    syncBusy_ = false;
}

void WatchLists::onUploadTimer()
{
    timers_.killTimer(TIMER_UPLOAD);
    const std::u16string xml = syncFile(false);
    if (!user_.empty() && QFile::exists(QString::fromStdU16String(xml)))
        uploadSyncFile(xml);
}

void WatchLists::onCloudSync(const CloudSynRecord& r)
{
    KtRegistry cloud(u"Tessel\\CloSyn\\");
    switch (r.msg) {
    case 2:
    case 7:
    case 15:
        syncBusy_ = false;
        break;
    case 3:
        onSyncDownloaded();
        break;
    case 10:
        syncBusy_ = false;
        QFile::remove(QString::fromStdU16String(syncFile(false)));
        break;
    case 11:
        syncDownload_ = r.pData != 0;
        break;
    case 14:
        if (r.LongPtr)
            host_.messageBox(reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(r.LongPtr)),
                             platform::MB_OK | platform::MB_ICONERROR);
        syncBusy_ = false;
        break;
    case 26: {
        // A server copy no newer than the last sync is not taken over the user's own lists.
        std::int64_t stored = 0;
        const bool known = cloud.ReadInt64(user_, stored);
        if (known && stored >= r.pData && QFile::exists(QString::fromStdU16String(listFile(user_))))
            syncDownload_ = false;
        cloud.WriteInt64(user_, r.pData);
        break;
    }
    case 27:
        host_.messageBox(msgText_.GetText(kMsgSyncFailed), platform::MB_OK | platform::MB_ICONERROR);
        syncBusy_ = false;
        break;
    default:
        break;
    }
}

void WatchLists::onSyncDownloaded()
{
    const std::u16string downloaded = syncFile(true);
    if (!syncDownload_) {
        timers_.setTimer(TIMER_UPLOAD, 2000);
        QFile::remove(QString::fromStdU16String(downloaded));
        return;
    }
    QFile::remove(QString::fromStdU16String(syncFile(false)));
    const std::u16string portfolio = listFile(user_);
    if (ImportUserComXml(downloaded, portfolio) && userCom_.LoadFile(portfolio)) {
        userCom_.Complete(msgText_.GetText(MSG_POSITION));
        if (listsReplaced_)
            listsReplaced_(true);
        std::int64_t time = 0;
        KtRegistry(u"Tessel\\CloSyn\\").ReadInt64(user_, time);
        const QString when = QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        QString text = QString::fromUtf16(msgText_.GetText(kMsgSyncDone));
        text = text.contains(QLatin1String("%s")) ? text.replace(QLatin1String("%s"), when) : text + QStringLiteral(": ") + when;
        host_.messageBox(text.toStdU16String(), platform::MB_OK | platform::MB_ICONINFORMATION);
    } else {
        // A bad download leaves the portfolio file as it was; the lists shown start afresh.
        userCom_.DeleteGroup(UserCom::kAllGroups);
        userCom_.Complete(msgText_.GetText(MSG_POSITION));
        if (listsReplaced_)
            listsReplaced_(false);
    }
    QFile::remove(QString::fromStdU16String(downloaded));
}

} // namespace tessel
