/*
 * Turns a server notice on the bus into a page file and shows that file in a window. onBusEvent
 * filters the record, onServerNotice reads the text through the message driver and writes
 * Msg.html, and run shows what is on disk, so the command and the server's notice end in the same
 * path. The file is the link between the two steps: run takes no text from its caller.
 */
#include "tessel/notices/notices.h"

#include "basic/controls/explorer.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/dispids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/notices/notice_windows.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_NOTICE};
constexpr std::int32_t kBusTypes[] = {platform::BUS_QUOTENOTICE};
constexpr std::int32_t kMsgType = 64, kMsgText = 77;
constexpr int MSG_NO_NOTICE = 42;

// The root is joined without a separator, so dataRoot has to end with one.
QString noticeFolder(TesselApp& app) { return QString::fromStdString(app.paths().dataRoot) + QStringLiteral("Quote/Config"); }

} // namespace

Notices::Notices(FeatureHost& host)
    : host_(host), html_(new Dlg_NoticeHtml(host.app().state(), host.parentWidget())),
      text_(new Dlg_NoticeMsg(host.app().state(), host.parentWidget())),
      message_(platform::ClassTable::process().create(quonda::nmessage::kClsid))
{
    loadFrameMsgTexts(texts_);
    messageDriver_.attach(message_.get());
    if (quonda::CDQuonda* quote = host.quote())
        messageDriver_.put_OcxHandle(quote->GetHandle());
}

Notices::~Notices() { close(); }

Dlg_NoticeHtml* Notices::pageWindow() const { return html_; }

Dlg_NoticeMsg* Notices::textWindow() const { return text_; }

std::span<const int> Notices::commands() const { return kCommands; }

std::span<const std::int32_t> Notices::busTypes() const { return kBusTypes; }

void Notices::onBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    const auto* r = platform::busRecord<QuoteNoticeRecord>(event);
    if (r && r->MainType == 12 && r->SubType == 13)
        onServerNotice();
}

void Notices::onServerNotice()
{
    messageDriver_.GetValue(kMsgType);
    bool ok = false;
    const platform::Bstr text = messageDriver_.GetValue(kMsgText, &ok);
    const QString folder = noticeFolder(host_.app());
    // QSaveFile creates no folders, so the folder has to exist before open().
    QDir().mkpath(folder);
    // Written whole or not at all: a failed write keeps the last notice file.
    QSaveFile file(folder + QStringLiteral("/Msg.html"));
    if (ok && file.open(QIODevice::WriteOnly)) {
        const std::string bytes = platform::toNarrow(text);
        file.write(bytes.data(), qint64(bytes.size()));
        file.commit();
    }
    // Called whether or not the write went through: run() opens the file afresh, so after a
    // failure it shows the earlier page, or the box when there is none.
    run(ID_NOTICE);
}

void Notices::run(int)
{
    const QString path = noticeFolder(host_.app()) + QStringLiteral("/Msg.html");
    QFile file(path);
    // Opened only to learn whether the page can be read; the browser loads it by path. html_ is
    // null once the window has been deleted.
    if (!html_ || !file.open(QIODevice::ReadOnly)) {
        host_.messageBox(texts_.GetText(MSG_NO_NOTICE), platform::MB_OK);
        return;
    }
    file.close();
    html_->browser()->Navigate(QStringLiteral("File://") + QDir::fromNativeSeparators(path));
    html_->resize(Dlg_NoticeHtml::kMinWidth, Dlg_NoticeHtml::kMinHeight);
    html_->move(0, 0);   // the window's outer corner
    html_->show();
    html_->raise();
}

// The message object goes while the data centre still serves it; the windows stay with the
// parent until it goes.
void Notices::close()
{
    // The driver was given a plain pointer to the object, so it is detached before the object is
    // destroyed. The destructor runs this again after an earlier close().
    messageDriver_.attach(nullptr);
    message_.reset();
}

} // namespace tessel
