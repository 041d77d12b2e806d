// The quantity-button editor of the strategy window.
#include "ordaxis/strategy/dlg_set_num.h"

#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/windows/dialog_frame.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace ordaxis {

// Edits the captions of the window's quantity buttons through one text field per button, matched
// by index. The captions are copied in at construction and again at each show, and go back to the
// buttons only through OnApply. The window's buttons must therefore exist before this dialog is
// made.
CDlgSetNum::CDlgSetNum(CDlgStrategyPrice& window) : QDialog(&window), window_(window)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(dialogCaption(QStringLiteral("口數設定"), QStringLiteral("口数设定"), QStringLiteral("Quantity Setting")));
    applyLogoIcon(this);
    auto* grid = new QGridLayout(this);
    for (std::size_t i = 0; i < captionEdits_.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("quantity%1").arg(i + 1));
        e->setValidator(new QIntValidator(0, 999999, e));   // numbers only
        e->setMaxLength(49);
        e->setFixedWidth(60);
        grid->addWidget(e, int(i / 3), int(i % 3));
        captionEdits_[i] = e;
    }
    apply_ = new QPushButton(dialogCaption(QStringLiteral("確定"), QStringLiteral("确定"), QStringLiteral("OK")), this);
    apply_->setObjectName(QStringLiteral("apply"));
    apply_->setAutoDefault(false);
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    grid->addWidget(apply_, 2, 0, 1, 3);
    copyCaptions();
}

void CDlgSetNum::copyCaptions()
{
    for (std::size_t i = 0; i < captionEdits_.size(); ++i)
        captionEdits_[i]->setText(window_.controls().quantities[i]->text().left(49));
}

void CDlgSetNum::showEvent(QShowEvent* event)
{
    // Copying at each show drops edits that were left without being applied.
    QDialog::showEvent(event);
    copyCaptions();
}

void CDlgSetNum::OnApply()
{
    for (std::size_t i = 0; i < captionEdits_.size(); ++i)
        window_.controls().quantities[i]->setText(captionEdits_[i]->text());
    // The dialog is only hidden, so its edits stay and it can be shown again.
    hide();
}

} // namespace ordaxis
