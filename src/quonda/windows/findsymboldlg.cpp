/*
 * Searches symbols as the user types and reports the chosen one through the control. Each change
 * of the edit's text runs search, which fills model_ from ctrl_; a double click or ChooseSelected
 * passes a row to report, and the window then hides. ShowFor sets valueName_ and target_, which
 * later calls rely on: the name keys the saved place, while the target locates the host window and
 * goes out with the report. Hiding saves the place and empties the edit.
 */
#include "quonda/windows/findsymboldlg.h"

#include "quonda/quondactrl.h"

#include "quonda/windows/windowplace.h"
#include "basic/langtext_rows.h"
#include "platform/gdi.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace quonda {

namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 200;
constexpr int kEditHeight = 22;

} // namespace

Dlg_FindSymbol::Dlg_FindSymbol(CQuondaCtrl& ctrl)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctrl_(ctrl),
      edit_(new QLineEdit(this)), list_(new QTreeView(this))
{
    KtLangText caption;
    KtFillTexts(caption, {{u"Symbol Search", u"商品检索", u"商品檢索"}});
    setWindowTitle(QString::fromUtf16(caption.GetText(0)));
    resize(kWidth, kHeight);
    edit_->setObjectName(QStringLiteral("edit505"));
    list_->setObjectName(QStringLiteral("list506"));
    list_->setModel(&model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionsClickable(false);

    // Letters are shown upper case, as typed codes are.
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
        // textEdited is not emitted for setText, so the replacement does not re-enter this
        // handler, though it does raise textChanged and so a search. setText moves the cursor to
        // the end, hence the saved position.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = edit_->cursorPosition();
            edit_->setText(upper);
            edit_->setCursorPosition(at);
        }
    });
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this](const QString& text) { search(text); });
    QObject::connect(list_, &QTreeView::doubleClicked, list_, [this](const QModelIndex& index) {
        if (index.isValid())
            report(index.row());
        hide();
    });
}

std::u16string Dlg_FindSymbol::placeValueName(const std::u16string& valueName)
{
    return u"FindWindowsRect[" + valueName + u"]";
}

void Dlg_FindSymbol::search(const QString& text)
{
    if (text.isEmpty()) {
        hide();
        return;
    }
    int64_t address = 0;
    // The result comes back through an integer holding the address of a local variable, which is
    // to receive the address of the record array. Fewer than 100 hits are shown in kFewColour; at
    // 100 the list may be cut short, and kManyColour says so.
    const int found = ctrl_.FindCommoditySym(text.toStdU16String(), kResultLimit,
                                             static_cast<int64_t>(reinterpret_cast<intptr_t>(&address)));
    list_->hide();
    const auto* records = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(address));
    const platform::COLORREF colour = found < kResultLimit ? kFewColour : kManyColour;
    if (found > 0 && records != nullptr)
        model_.reset(records, found, platform::toQColor(colour));
    else
        model_.clear();
    list_->show();
}

void Dlg_FindSymbol::ShowFor(const std::u16string& valueName, int64_t target, const QKeyEvent* typed)
{
    // Taken before show(), so the saved place is applied when the window opens from hidden, not
    // when a visible one is given another host. valueName_ must be set by then, as restorePlace
    // reads it.
    const bool wasVisible = isVisible();
    valueName_ = valueName;
    target_ = target;
    if (!wasVisible)
        restorePlace();
    show();
    raise();
    activateWindow();
    activated();
    if (typed != nullptr && !typed->text().isEmpty())
        edit_->insert(typed->text().toUpper());
}

void Dlg_FindSymbol::activated()
{
    edit_->setFocus();
    // An empty text must not go to search, which would hide the window just shown.
    if (!edit_->text().isEmpty())
        search(edit_->text());
    QWidget* host = target_ != 0 ? TopLevelOfHandle(target_) : nullptr;
    if (host == nullptr)
        return;
    // Into the target's lower right corner, inside its frame.
    const QRect frame = host->frameGeometry();
    const QRect client = host->geometry();
    // Half the width difference counts as one side border. A frame at x 100, 816 wide around an
    // 800 wide client, gives right = 100 + 816 - 8 = 908; a pop-up 276 wide then starts at x 632.
    // This overrides a restored position but keeps the restored size.
    const int right = frame.x() + frame.width() - (frame.width() - client.width()) / 2;
    const int bottom = frame.y() + frame.height() - (frame.height() - client.height()) / 2;
    const QRect own = frameGeometry();
    move(right - own.width(), bottom - own.height());
}

void Dlg_FindSymbol::report(int row)
{
    const std::vector<int64_t>& records = model_.records();
    if (row < 0 || row >= static_cast<int>(records.size()))
        return;
    // The event carries the address of the record inside the model's vector, so it holds only
    // until the results change.
    ctrl_.FireSymbolChange(static_cast<int64_t>(reinterpret_cast<intptr_t>(&records[static_cast<size_t>(row)])), 1,
                           target_);
}

void Dlg_FindSymbol::ChooseSelected()
{
    if (model_.rowCount() > 0) {
        const QModelIndex current = list_->currentIndex();
        report(current.isValid() ? current.row() : 0);
    }
    hide();
}

void Dlg_FindSymbol::FocusList()
{
    if (focusWidget() == list_ || model_.rowCount() == 0)
        return;
    list_->setFocus();
    if (!list_->currentIndex().isValid())
        list_->setCurrentIndex(model_.index(0, 0));
}

void Dlg_FindSymbol::FocusEditTop()
{
    if (focusWidget() != list_ || list_->currentIndex().row() != 0)
        return;
    edit_->setFocus();
    // The whole text selected, its end (where typing goes on) in view.
    edit_->setSelection(0, static_cast<int>(edit_->text().size()));
}

void Dlg_FindSymbol::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // active_ tells a real loss of activation from events that arrive before the window first
    // becomes active; without it the pop-up could hide while opening.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Losing the activation it had closes the pop-up (its place is saved as it hides).
    if (isActiveWindow())
        active_ = true;
    else if (active_)
        hide();
}

void Dlg_FindSymbol::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    active_ = false;
    savePlace();
    // Clearing raises textChanged and runs search with an empty text; its hide() finds the window
    // already hidden.
    edit_->clear();
}

void Dlg_FindSymbol::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    edit_->setGeometry(0, 0, width(), kEditHeight);
    list_->setGeometry(0, kEditHeight, width(), height() - kEditHeight);
}

void Dlg_FindSymbol::savePlace() const
{
    if (!valueName_.empty())
        WriteWindowPlace(placeValueName(valueName_), frameGeometry());
}

void Dlg_FindSymbol::restorePlace()
{
    QRect place;
    if (valueName_.empty() || !ReadWindowPlace(placeValueName(valueName_), place))
        return;
    // The saved size includes the frame, while resize takes the client size. A saved 276 x 239
    // with a border of 16 x 39 becomes 260 x 200; the lower limit of 1 keeps a very small saved
    // place from giving a zero or negative size.
    const QSize border = frameGeometry().size() - geometry().size();
    resize(std::max(place.width() - border.width(), 1), std::max(place.height() - border.height(), 1));
    move(place.topLeft());
}

} // namespace quonda
