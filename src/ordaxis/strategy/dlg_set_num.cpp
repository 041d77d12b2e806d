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

CDlgSetNum::CDlgSetNum(CDlgStrategyPrice& window) : QDialog(&window), window_(window)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(dialogCaption(QStringLiteral("口數設定"), QStringLiteral("口数设定"), QStringLiteral("Quantity Setting")));
    applyLogoIcon(this);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edit%1").arg(kEdits[i]));
        e->setValidator(new QIntValidator(0, 999999, e));   // numbers only
        e->setMaxLength(49);
        e->setFixedWidth(60);
        grid->addWidget(e, i / 3, i % 3);
        edits_[i] = e;
    }
    auto* apply = new QPushButton(dialogCaption(QStringLiteral("確定"), QStringLiteral("确定"), QStringLiteral("OK")), this);
    apply->setObjectName(QStringLiteral("button%1").arg(IDC_APPLY));
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    grid->addWidget(apply, 2, 0, 1, 3);
    copyCaptions();
}

void CDlgSetNum::copyCaptions()
{
    for (int i = 0; i < 6; ++i)
        edits_[i]->setText(window_.button(226 + i)->text().left(49));
}

void CDlgSetNum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    copyCaptions();
}

void CDlgSetNum::OnApply()
{
    for (int i = 0; i < 6; ++i)
        window_.button(226 + i)->setText(edits_[i]->text());
    hide();
}

} // namespace ordaxis
