// Server notices: the frame writes the notice page the quote server sent to Quote/Config/Msg.html
// in the system code page and shows it in the notice window.
#include "tessel/frame/main_frame.h"

#include "basic/controls/explorer.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "quonda/drivers/dispids.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/notice_windows.h"
#include "tessel/shell/tessel_app.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tessel {

namespace {

constexpr std::int32_t kMsgType = 64, kMsgText = 77;
constexpr int MSG_NO_NOTICE = 42;

} // namespace

void CMainFrame::createNoticeWindows()
{
    noticeHtml_ = new Dlg_NoticeHtml(app_.state(), this);
    noticeMsg_ = new Dlg_NoticeMsg(app_.state(), this);
}

void CMainFrame::onServerNotice()
{
    nmessage_.method(quonda::nmessage::kGetValue, {platform::Variant(kMsgType)});
    bool ok = false;
    const platform::Bstr text = nmessage_.method(quonda::nmessage::kGetValue, {platform::Variant(kMsgText)}).toBstr(&ok);
    const QString folder = QString::fromStdString(app_.paths().dataRoot) + QStringLiteral("Quote/Config");
    QDir().mkpath(folder);
    // Written whole or not at all: a failed write keeps the last notice file.
    QSaveFile file(folder + QStringLiteral("/Msg.html"));
    if (ok && file.open(QIODevice::WriteOnly)) {
        const std::string bytes = platform::toNarrow(text);
        file.write(bytes.data(), qint64(bytes.size()));
        file.commit();
    }
    OnCommand(ID_NOTICE);
}

void CMainFrame::openNotice()
{
    const QString path = QString::fromStdString(app_.paths().dataRoot) + QStringLiteral("Quote/Config/Msg.html");
    QFile file(path);
    if (!noticeHtml_ || !file.open(QIODevice::ReadOnly)) {
        platform::messageBox(this, msgText_.GetText(MSG_NO_NOTICE));
        return;
    }
    file.close();
    noticeHtml_->browser()->Navigate(QStringLiteral("File://") + QDir::fromNativeSeparators(path));
    noticeHtml_->resize(Dlg_NoticeHtml::kMinWidth, Dlg_NoticeHtml::kMinHeight);
    noticeHtml_->move(0, 0);   // the window's outer corner
    noticeHtml_->show();
    noticeHtml_->raise();
}

} // namespace tessel
