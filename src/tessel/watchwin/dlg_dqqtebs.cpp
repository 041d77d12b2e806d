/*
 * Keeps one quote registration at a time and mirrors its broker quotes into two six-column lists.
 * SetSymbol drops the old registration, opens one for the new commodity, checks its board and
 * fills the lists; after that, bus events reaching onMessage trigger further refills.
 * registration_ ties these paths together: zero means nothing is registered, and only events
 * carrying its value count. A refill replaces the rows of both lists and then sizes the columns
 * through the hidden probe list.
 */
#include "tessel/watchwin/dlg_dqqtebs.h"

#include "basic/qtext.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/radar_item_sheet.h"

#include "basic/langtext_rows.h"
#include "basic/numberformat.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/quote_event.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tessel {

namespace {

// Indexes into the table the constructor fills. Rows 0 to 5 are the column headers in column
// order, so the title and the two captions start at 6; a row inserted further up shifts these
// values.
enum Text : int { T_TITLE = 6, T_BUY = 7, T_SELL = 8 };

using basic::q;

} // namespace

Dlg_DQqtebs::Dlg_DQqtebs(TesselApp& app, platform::Dispatch* dataCentre, QWidget* owner)
    : QDialog(owner, Qt::Window), app_(app), dataCentre_(dataCentre), registrations_(dataCentre),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
          return onMessage(msg, wParam, lParam);
      })
{
    setObjectName(QStringLiteral("Dlg_DQqtebs"));
    KtFillTexts(texts_, {
        {u"Broker", u"推荐券商", u"推薦券商"},
        {u"Price", u"价格", u"價格"},
        {u"Lots", u"数量(股)", u"數量(股)"},
        {u"Time", u"时间", u"時間"},
        {u"Contact", u"联系人", u"聯絡人"},
        {u"Tel", u"电话", u"電話"},
        {u"Broker info-[%s]", u"推荐券商资讯-[%s]", u"推薦券商資訊-[%s]"},
        {u"Buy", u"买入", u"買入"},
        {u"Sell", u"卖出", u"賣出"},
    });
    // Paired with delHWnd in the destructor, so the bus window is known to the application for
    // exactly as long as the dialog lives.
    app_.addHWnd(wnd_.handle());
    quote_.bind(dataCentre_);

    auto* column = new QVBoxLayout(this);
    // Appends a caption and a list to the column layout, so the order of the calls is the order on
    // screen.
    const auto list = [&](int id, int label, QColor colour) {
        column->addWidget(new QLabel(QString::fromUtf16(texts_.GetText(label)), this));
        auto* l = new QTreeWidget(this);
        l->setObjectName(QString::number(id));
        l->setRootIsDecorated(false);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        QStringList headers;
        for (int c = 0; c < 6; ++c)
            headers << QString::fromUtf16(texts_.GetText(c));
        l->setHeaderLabels(headers);
        l->headerItem()->setTextAlignment(1, Qt::AlignRight);
        l->headerItem()->setTextAlignment(2, Qt::AlignRight);
        QPalette p = l->palette();
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::AlternateBase, colour);
        // The text colour is fixed together with the background; a theme with light text would be
        // hard to read on these pale colours.
        p.setColor(QPalette::Text, Qt::black);
        l->setPalette(p);
        l->header()->resizeSections(QHeaderView::ResizeToContents);
        column->addWidget(l, 1);
        return l;
    };
    buy_ = list(IDC_BUY_LIST, T_BUY, QColor(255, 170, 170));
    // The probe stays out of the layout and hidden. Its single row must exist before the first
    // refill, because fitColumns takes topLevelItem(0) without a check, and its six columns match
    // those of the visible lists.
    probe_ = new QTreeWidget(this);
    probe_->hide();
    probe_->setRootIsDecorated(false);
    probe_->setColumnCount(6);
    probe_->addTopLevelItem(new QTreeWidgetItem());
    sell_ = list(IDC_SELL_LIST, T_SELL, QColor(170, 255, 170));
    resize(560, 420);
    // Comes after resize(), so that a stored size can replace the 560 by 420 default.
    app_.state().loadDlgSize(this, u"DQqtebs");
}

Dlg_DQqtebs::~Dlg_DQqtebs()
{
    // The registration and the quote watch go first, while the bus window is still registered with
    // the application.
    closeRegistration();
    app_.delHWnd(wnd_.handle());
    app_.state().saveDlgSize(u"DQqtebs", this, false);
}

void Dlg_DQqtebs::closeRegistration()
{
    // Also runs while registration_ is still 0, as on the first SetSymbol. The empty list passed
    // to watchQuotes leaves this window watching no registration.
    registrations_.CloseSymbol(registration_, quonda::kBothQuoteKinds);
    registration_ = 0;
    app_.watchQuotes(wnd_.handle(), {});
}

void Dlg_DQqtebs::SetSymbol(std::int64_t hInfo)
{
    // commodity_ starts at 0, so a 0 passed to a fresh dialog changes nothing, and repeating the
    // current commodity keeps its registration and rows.
    if (hInfo == commodity_)
        return;
    commodity_ = hInfo;
    closeRegistration();
    if (!dataCentre_)
        return;
    registration_ = registrations_.RegSymbol2(hInfo, quonda::kBothQuoteKinds);
    if (registration_ == 0)
        return;
    app_.watchQuotes(wnd_.handle(), std::span(&registration_, 1));
    const quonda::RegistrationFields board(quote_, registration_);
    // The board is known only through the registration, so registering has to come first. On
    // another board the window just hides; the registration stays open until the next commodity or
    // the destructor closes it.
    if (board.exch() != kBrokerExch || board.sExch() != kBrokerSubExch) {
        hide();
        return;
    }
    if (isHidden())
        show();
    const QString name = q(board.name());
    refill(quonda::readBrokerQuotes(quote_, registration_));
    // The name takes the place of the %s: "Broker info-[%s]" with the name ABC becomes "Broker
    // info-[ABC]".
    setWindowTitle(q(texts_.GetText(T_TITLE)).replace(QStringLiteral("%s"), name));
    // The keys go back to the quote list the user was working in.
    if (QWidget* list = app_.lastListView.data()) {
        list->activateWindow();
        list->setFocus();
    }
}

void Dlg_DQqtebs::refill(const std::vector<quonda::BrokerQuote>& quotes)
{
    // The rows go in as one batch a list, without repaints in between.
    for (QTreeWidget* l : {buy_, sell_}) {
        l->setUpdatesEnabled(false);
        // clear() deletes the old row items, so no pointer to a row may be kept from one refill to
        // the next.
        l->clear();
    }
    // The new rows have no parent until addTopLevelItems hands them to a tree, which then owns
    // them. The two lists stay usable afterwards for fitColumns, as they hold the same pointers.
    QList<QTreeWidgetItem*> buys, sells;
    for (const quonda::BrokerQuote& quote : quotes) {
        auto* row = new QTreeWidgetItem();
        (quote.sell ? sells : buys).push_back(row);
        row->setText(0, q(quote.broker));
        row->setText(1, q(KtNumberFormat::FormatFixed(quote.decimals, quote.price)));
        row->setText(2, q(KtNumberFormat::FormatFixed(0, double(quote.lots))));
        row->setText(3, q(FormatTime64(u"%H:%M:%S", quote.time)));
        row->setText(4, q(quote.contact));
        row->setText(5, q(quote.tel));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    buy_->addTopLevelItems(buys);
    sell_->addTopLevelItems(sells);
    fitColumns(*buy_, buys);
    fitColumns(*sell_, sells);
    for (QTreeWidget* l : {buy_, sell_})
        l->setUpdatesEnabled(true);
}

// Every column as wide as its widest text or its header. The texts are measured once each and
// only the widest of a column is laid out as the view does, in a hidden one-row list: the view's
// own fitting lays every cell out through its delegate, three times the cost for a thousand rows.
void Dlg_DQqtebs::fitColumns(QTreeWidget& list, const QList<QTreeWidgetItem*>& rows)
{
    const QFontMetrics metrics(list.font());
    // Shared by all columns of this call, so a text that recurs in another row or column is
    // measured once.
    QHash<QString, int> measured;
    auto* widest = probe_->topLevelItem(0);
    for (int c = 0; c < list.columnCount(); ++c) {
        // Starting at -1 lets even an empty text of width 0 win the first comparison. Without rows
        // the text stays empty and the header decides the width.
        int width = -1;
        QString text;
        for (const QTreeWidgetItem* row : rows) {
            const QString t = row->text(c);
            auto at = measured.constFind(t);
            if (at == measured.constEnd())
                at = measured.insert(t, metrics.horizontalAdvance(t));
            if (*at > width) {
                width = *at;
                text = t;
            }
        }
        widest->setText(c, text);
        probe_->resizeColumnToContents(c);
        // The wider of the two wins: 48 for the laid-out text against 60 for the header gives 60.
        list.setColumnWidth(c, std::max(probe_->columnWidth(c), list.header()->sectionSizeHint(c)));
    }
}

platform::LRESULT Dlg_DQqtebs::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    const auto* r = event ? quonda::quoteEvent(*event) : nullptr;
    if (!r)
        return 0;
    // The event serves only as a signal; the quotes are read again in full through the
    // registration. The test for 0 keeps an event without a registration from matching while none
    // is open.
    if (r->mType == kBrokerQuote && registration_ != 0 && r->hRegQuote == registration_)
        refill(quonda::readBrokerQuotes(quote_, registration_));
    return 0;
}

} // namespace tessel
