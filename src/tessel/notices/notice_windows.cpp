// The notice windows: captions in the UI language, fixed minimum sizes, children laid out by
// hand on every resize, place and size kept in the window-state store.
#include "tessel/notices/notice_windows.h"

#include "basic/controls/explorer.h"
#include "basic/langtext.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/window_state.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace tessel {

namespace {

constexpr char16_t kHtmlPlace[] = u"NoticeHtml";
constexpr char16_t kMsgPlace[] = u"NoticeMeg";   // the stored name, spelled so

enum NoticeText { NOTICE_HTML_CAPTION, NOTICE_MSG_CAPTION, NOTICE_OK };

QString captionText(NoticeText n)
{
    static const TextRow rows[] = {
        {u"Notice", u"公告訊息", u"公告訊息"},
        {u"NoticeMsg", u"公告讯息", u"公告訊息"},
        {u"Enter", u"确定", u"確定"},
    };
    KtLangText table;
    fillTextTable(table, rows);
    return QString::fromUtf16(table.GetText(n));
}

} // namespace

Dlg_NoticeHtml::Dlg_NoticeHtml(WindowState& state, QWidget* owner)
    : QDialog(owner, Qt::Window), state_(state), browser_(new basic::CExplorer1(this))
{
    setObjectName(QStringLiteral("Dlg_NoticeHtml"));
    setWindowTitle(captionText(NOTICE_HTML_CAPTION));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    browser_->setObjectName(QStringLiteral("1062"));
    // The page comes from the quote server: shown, never run.
    browser_->setRestricted(true);
    state_.loadDlgSize(this, kHtmlPlace);
}

Dlg_NoticeHtml::~Dlg_NoticeHtml()
{
    state_.saveDlgSize(kHtmlPlace, this, isVisible());
}

void Dlg_NoticeHtml::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    browser_->setGeometry(0, 0, width(), height());
}

Dlg_NoticeMsg::Dlg_NoticeMsg(WindowState& state, QWidget* owner)
    : QDialog(owner, Qt::Window), state_(state), edit_(new QPlainTextEdit(this)), ok_(new QPushButton(this))
{
    setObjectName(QStringLiteral("Dlg_NoticeMsg"));
    setWindowTitle(captionText(NOTICE_MSG_CAPTION));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(430, 440);
    edit_->setObjectName(QStringLiteral("1096"));
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setText(captionText(NOTICE_OK));
    ok_->resize(ok_->sizeHint().expandedTo(QSize(75, 23)));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    state_.loadDlgSize(this, kMsgPlace);
}

Dlg_NoticeMsg::~Dlg_NoticeMsg()
{
    state_.saveDlgSize(kMsgPlace, this, isVisible());
}

void Dlg_NoticeMsg::setNoticeText(const QString& text)
{
    edit_->setPlainText(text);
}

QString Dlg_NoticeMsg::noticeText() const
{
    return edit_->toPlainText();
}

// The edit fills the width down to the button; the button keeps its size, centred at the bottom.
void Dlg_NoticeMsg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int buttonHeight = ok_->height();
    edit_->setGeometry(0, 0, width(), height() - buttonHeight);
    ok_->move((width() - ok_->width()) / 2, height() - buttonHeight);
}

} // namespace tessel
