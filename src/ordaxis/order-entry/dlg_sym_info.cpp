/*
 * Searches for symbols matching a typed text and lists those of one market kind in a pop-up.
 * FindSymbols() fills the list and remembers text and kind, so that growTruncatedList() can repeat
 * the search when the list gets the focus. A pick is announced by a message without data, and the
 * selection is then read through GetSelHandle() or GetSelSymbol(). One symbol reader serves all
 * lookups, so its fields belong to the handle set last.
 */
#include "ordaxis/order-entry/dlg_sym_info.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/langtext_rows.h"
#include "platform/msg_wnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordaxis {

namespace {

constexpr KtTextRow kTexts[] = {
    {u"Symbol", u"代码", u"代碼"},
    {u"Name", u"名称", u"名稱"},
};

} // namespace

void PlacePopupUnder(QWidget* popup, const QWidget* anchor)
{
    if (!popup || !anchor)
        return;
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    // With no screen known the limit is 1048576, which in practice always places the pop-up below.
    const int bottom = screen ? screen->availableGeometry().bottom() : 1 << 20;
    const int h = popup->height();
    // QRect's bottom() is the last row inside the anchor, hence the + 1. With an anchor from 880
    // to 900, a pop-up 200 high and a screen bottom of 1039, 901 + 200 is too low, so it goes
    // above, at 680.
    popup->move(a.left(), a.bottom() + 1 + h < bottom ? a.bottom() + 1 : a.top() - h);
    popup->update();
}

Dlg_SymInfo::Dlg_SymInfo(COrdaxisCtrl& control, bool largePrint, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      control_(control),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM) {
          // The command id is in the low word of wParam. Enter thus does the same as a double
          // click on a row.
          if (msg == WM_COMMAND && (wParam & 0xFFFF) == COrdaxisApp::kCmdEnter)
              notifyPicked();
          return platform::LRESULT{0};
      }))
{
    KtFillTexts(texts_, kTexts);
    setObjectName(QStringLiteral("Dlg_SymInfo"));
    QFont f = font();
    f.setPointSize(largePrint ? 17 : 8);
    setFont(f);
    const QRect area = dialogUnits(0, 0, 88, 117);
    resize(largePrint ? area.size() * 2 : area.size());
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list%1").arg(IDC_LIST));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QString::fromUtf16(texts_.GetText(0)), QString::fromUtf16(texts_.GetText(1))});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // The filter sits on the list because the focus and key events go there, not to this window.
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { notifyPicked(); });
    symbolAux_.bind(control_.quoteSite());
    hide();
}

Dlg_SymInfo::~Dlg_SymInfo()
{
    symbolAux_.release();
}

platform::HWND Dlg_SymInfo::messageWindow() const
{
    return wnd_->handle();
}

void Dlg_SymInfo::notifyPicked()
{
    if (notifyWindow)
        platform::sendMessage(notifyWindow, WM_SYM_PICKED, 0, 0);
}

// Exchange 1 is 'S'; exchange 2 is 'O' if the record has a Poc and 'T' if not. Others give a
// blank, which keeps them out of a search for one of those three kinds.
char Dlg_SymInfo::GetMarketKind(std::int64_t hInfo)
{
    symbolAux_.put_Handle(hInfo);
    const std::uint16_t exch = symbolAux_.get_Exch();
    if (exch == 1)
        return 'S';
    if (exch == 2)
        return symbolAux_.get_Poc().empty() ? 'T' : 'O';
    return ' ';
}

// The caller's text is changed too: "abc1" comes back as "ABC1", and only a to z are affected. An
// empty text clears the list and hides the pop-up.
void Dlg_SymInfo::FindSymbols(std::u16string& text, char kind)
{
    kind_ = kind;
    list_->setUpdatesEnabled(false);
    list_->clear();
    handles_.clear();
    text_ = text;
    if (!text.empty()) {
        for (char16_t& c : text)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
        text_ = text;
        list_->hide();
        std::int64_t* found = nullptr;
        // The address of found travels as an integer, and the call stores there where the handles
        // begin. It may stay null, which the loop checks before reading.
        const std::int64_t count = control_.FindCommoditySym(
            text, limit_, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&found)));
        // The rows go in at once; GetMarketKind leaves the symbol record on the handle.
        QList<QTreeWidgetItem*> rows;
        for (std::int64_t i = 0; found && i < count; ++i)
            if (GetMarketKind(found[i]) == kind) {
                handles_.push_back(found[i]);
                auto* row = new QTreeWidgetItem({QString::fromStdU16String(symbolAux_.get_Symbol()),
                                                 QString::fromStdU16String(symbolAux_.get_Name())});
                row->setData(0, Qt::UserRole, qlonglong(found[i]));
                rows.push_back(row);
            }
        list_->addTopLevelItems(rows);
        if (count > 0 && list_->topLevelItemCount() > 0) {
            // The first match is preselected, so Enter works without moving into the list.
            list_->setCurrentItem(list_->topLevelItem(0));
            list_->topLevelItem(0)->setSelected(true);
        }
        list_->show();
    } else {
        hide();
    }
    list_->resizeColumnToContents(0);
    list_->resizeColumnToContents(1);
    list_->setUpdatesEnabled(true);
    // A single match is reported at once, without waiting for the user, so callers must expect the
    // message while FindSymbols() is still running.
    if (list_->topLevelItemCount() == 1)
        notifyPicked();
}

void Dlg_SymInfo::PlaceUnder(QWidget* anchor)
{
    // A null argument falls back to the remembered anchor; if that is gone as well, the pop-up
    // stays where it is.
    PlacePopupUnder(this, anchor ? anchor : m_pAnchor.data());
}

std::int64_t Dlg_SymInfo::GetSelHandle() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? 0 : selected.front()->data(0, Qt::UserRole).toLongLong();
}

bool Dlg_SymInfo::GetSelSymbol(_SYMINFO& out)
{
    const std::int64_t hInfo = GetSelHandle();
    // Handle 0 means nothing is selected; out is then left unchanged.
    if (hInfo == 0)
        return false;
    FillSymbolFields(out, quonda::ReadSymbolRow(symbolAux_, hInfo));
    out.hInfo = hInfo;
    return true;
}

// A list cut at the search limit is searched again without it the first time the user goes
// into it, keeping the row he was on.
void Dlg_SymInfo::growTruncatedList()
{
    if (list_->topLevelItemCount() != kSearchLimit)
        return;
    // Taken as a number before searching, since FindSymbols() deletes the row items and a kept
    // pointer would dangle.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    std::u16string text = text_;
    limit_ = kGrownLimit;
    FindSymbols(text, kind_);
    // Back to the short limit, so the next typed text is searched quickly again.
    limit_ = kSearchLimit;
    // No current row (-1) becomes the first one, and a row beyond the new list gives null and
    // leaves the selection made by FindSymbols().
    if (QTreeWidgetItem* item = list_->topLevelItem(row < 0 ? 0 : row)) {
        list_->setCurrentItem(item);
        item->setSelected(true);
    }
}

bool Dlg_SymInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_) {
        if (event->type() == QEvent::FocusIn) {
            growTruncatedList();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Up on the first row leads back to the input field; on other rows the key moves
            // through the list as usual.
            if (key == Qt::Key_Up && m_pAnchor && list_->indexOfTopLevelItem(list_->currentItem()) == 0) {
                // The pop-up is a window of its own, so the anchor's window must become active
                // before its field can receive keys.
                m_pAnchor->window()->activateWindow();
                m_pAnchor->setFocus();
                hide();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ordaxis
