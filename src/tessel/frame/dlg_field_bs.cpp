/*
 * Shows a Buy and a Sell radio for each of nine price fields and keeps the choice when the dialog
 * goes. The constructor reads the caller's table into the radios, and the destructor writes the
 * radios back into that table and saves it to the registry. The table is held by reference, so it
 * must outlive the dialog.
 */
#include "tessel/frame/dlg_field_bs.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "basic/qtext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tessel {

namespace {

using basic::q;

} // namespace

Dlg_FieldBS::Dlg_FieldBS(FieldBsTable& table, QWidget* parent) : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("Dlg_FieldBS"));
    // Order matters: texts 0 to 8 label the table entries of the same index, and the rest are
    // reached through the constants below. A row inserted here shifts them all.
    KtFillTexts(texts_, {
        {u"Last", u"成交价", u"成交價"},
        {u"Bid(Quote Board)", u"买价", u"買價"},
        {u"Ask(Quote Board)", u"卖价", u"賣價"},
        {u"Open", u"开盘", u"開盤"},
        {u"High", u"最高", u"最高"},
        {u"Low", u"最低", u"最低"},
        {u"Prev Close", u"昨收", u"昨收"},
        {u"Bid(Market Depth)", u"五档委买", u"五檔委買"},
        {u"Ask(Market Depth)", u"五档委卖", u"五檔委賣"},
        {u"Trading Setting", u"点价设定", u"點價設定"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
        {u"Close", u"关闭", u"關閉"},
    });
    constexpr int kTitle = 9, kBuy = 10, kSell = 11, kClose = 12;
    setWindowTitle(q(texts_.GetText(kTitle)));
    auto* grid = new QGridLayout(this);
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        const int row = int(i);
        grid->addWidget(new QLabel(q(texts_.GetText(row)), this), row, 0);
        // One group per row. Without it the radios, which share the dialog as parent, would all
        // exclude each other and only one in the whole grid could be checked.
        auto* sides = new QButtonGroup(this);
        for (int s = 0; s < 2; ++s) {
            auto* r = new QRadioButton(q(texts_.GetText(s == 0 ? kBuy : kSell)), this);
            r->setObjectName(QString::number(kRadioIds[i][s]));
            sides->addButton(r);
            grid->addWidget(r, row, 1 + s);
            radios_[i][s] = r;
        }
        // Only side 1 shows as Buy. Any other value, such as 0, shows as Sell and is stored as 2
        // when the dialog goes.
        radios_[i][table_[i].side == 1 ? 0 : 1]->setChecked(true);
    }
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(q(texts_.GetText(kClose)), QDialogButtonBox::AcceptRole), &QPushButton::clicked, this,
            &QDialog::accept);
    grid->addWidget(buttons, int(radios_.size()), 0, 1, 3);
}

Dlg_FieldBS::~Dlg_FieldBS()
{
    // There is no way to close without keeping what is shown.
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        // The radios still exist here, as the QWidget base deletes its children only after this
        // body has run.
        table_[i].side = radios_[i][0]->isChecked() ? 1 : 2;
        // The entries are saved as raw bytes, so the padding is cleared to give the same bytes for
        // the same choices.
        table_[i].padding[0] = table_[i].padding[1] = 0;
    }
    // sizeof on a reference gives the size of the table itself, so the whole table is written.
    KtRegistry(u"Tessel\\UserData").WriteBinary(u"FieldBS", table_.data(), sizeof table_);
}

} // namespace tessel
