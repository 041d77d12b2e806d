/*
 * Finds commodities by part of a code or name and hands the picked one back as a symbol record.
 * Each change of the edit's text runs a search with a low limit and marks the list as reduced;
 * when the list then gets the focus, the search is repeated without that limit. The matches vector
 * and the list rows run in the same order, which Choose relies on. The event filter on both
 * controls moves the focus between them with the arrow keys.
 */
#include "tessel/watchwin/dlg_symbol_chg.h"

#include "basic/qtext.h"
#include "platform/language.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/watch_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

const DialogTexts kTitle{u"Symbol Retrieval", u"商品检索", u"商品檢索"};

using basic::q;

} // namespace

Dlg_SymbolChg::Dlg_SymbolChg(TesselApp& app, QWidget* parent)
    : QDialog(parent), host_(app.watchHost), edit_(new QLineEdit(this)), list_(new QTreeWidget(this))
{
    FillSymbolChgTexts(texts_);
    setObjectName(QString::number(kDialogId));
    setWindowTitle(q(kTitle.in(platform::userUiLanguage())));
    edit_->setObjectName(QStringLiteral("1094"));
    list_->setObjectName(QStringLiteral("1075"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({q(texts_.GetText(0)), q(texts_.GetText(1))});
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(list_);
    resize(300, 360);
    if (quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr)
        symbolAux_.bind(quonda->control());

    edit_->installEventFilter(this);
    list_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The edit turns what is typed into capitals.
        if (text != text.toUpper()) {
            // setText puts the caret at the end, so its place is kept for typing in the middle of
            // the text. textEdited comes only from the user's typing, so this setText does not
            // call the handler again.
            const int caret = edit_->cursorPosition();
            edit_->setText(text.toUpper());
            edit_->setCursorPosition(caret);
        }
    });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        Search(kTypingLimit);
        // Tells the event filter that the list may have been cut at the typing limit.
        reduced_ = true;
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
}

void Dlg_SymbolChg::Search(int limit)
{
    matches_.clear();
    list_->clear();
    const std::u16string text = edit_->text().toStdU16String();
    // An empty edit lists nothing rather than everything.
    if (text.empty())
        return;
    matches_ = FillFoundCommodities(*list_, host_ ? host_->watchQuonda() : nullptr, text, limit, symbolAux_);
    SizeCommodityColumns(*list_);
}

void Dlg_SymbolChg::Choose()
{
    // The loop runs on after a hit, so with rows 2 and 5 selected the record of row 5 remains.
    // With no row selected result_ keeps its value and the dialog still ends as accepted.
    for (int r = 0; r < list_->topLevelItemCount(); ++r) {
        if (!list_->topLevelItem(r)->isSelected() || r >= static_cast<int>(matches_.size()))
            continue;
        const std::int64_t h = matches_[static_cast<std::size_t>(r)];
        // A code longer than the record holds is cut and terminated.
        result_ = SymbolsOfHandles(symbolAux_, &h, 1).front();
    }
    accept();
}

bool Dlg_SymbolChg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::FocusIn && !edit_->text().isEmpty() && reduced_) {
        // Cleared first, so coming back to the list without new typing does not search again.
        reduced_ = false;
        Search(kAllMatches);
    }
    if (event->type() == QEvent::KeyPress) {
        // The focus moves; the key still goes to the window it was meant for.
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* focus = QApplication::focusWidget();
        if (key == Qt::Key_Up && focus != edit_) {
            // Up leaves the list only when its first selected row is row 0. With nothing selected
            // first stays -1 and the focus does not move.
            int first = -1;
            for (int r = 0; r < list_->topLevelItemCount() && first < 0; ++r)
                if (list_->topLevelItem(r)->isSelected())
                    first = r;
            if (first == 0)
                edit_->setFocus();
        } else if (key == Qt::Key_Down && focus != list_) {
            list_->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dlg_SymbolChg::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses here instead of reaching QDialog's own handling. Other keys go on, so Escape
    // still rejects the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tessel
