/*
 * Keeps the price column of a list current for the rows in sight. Register() takes the handles in
 * row order, followShownRows() opens and closes registrations as rows enter and leave the
 * viewport, and OnQuote() finds the rows of a registration and has refresh() rewrite their text.
 * registered_ (row to registration) and rows_ (registration to rows) describe the same state and
 * must change together. attach() has to come before Register(), as nothing is registered without a
 * quote object.
 */
#include "tessel/classtree/row_prices.h"

#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/registration_calls.h"

#include <QEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

#include <cstring>

namespace tessel {

namespace {

constexpr std::int16_t kLastPrice = 4;

// All bits set is a NaN, which never equals itself under ==; that is why prices are compared as
// bytes.
double unknownPrice()
{
    const std::uint64_t bits = ~std::uint64_t{0};
    double price;
    std::memcpy(&price, &bits, sizeof price);
    return price;
}

// Bit for bit, so that a price that is not a number still counts as unchanged.
bool samePrice(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

RowPrices::RowPrices(QTreeWidget& list, int column) : list_(list), column_(column)
{
    // Scrolling and resizing change the rows in sight.
    connect(list_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followShownRows(); });
    list_.viewport()->installEventFilter(this);
}

RowPrices::~RowPrices()
{
    Close();
}

// Registrations already open are not moved: closeRow() gives them back to whatever quote_ is at
// that time. Call Close() before attaching a different quote object.
void RowPrices::attach(quonda::CDQuonda* quote, platform::Dispatch* quoteAux, platform::Dispatch* symbolAux)
{
    quote_ = quote;
    quoteAux_ = quoteAux;
    symbolAux_ = symbolAux;
}

bool RowPrices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_.viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        followShownRows();
    // The event is only observed, never consumed, so the viewport still handles it.
    return QObject::eventFilter(watched, event);
}

void RowPrices::closeRow(std::size_t row)
{
    const std::int64_t registration = registered_[row];
    if (!registration)
        return;
    // Rows listing the same commodity can share a registration, so only this row's entry goes.
    // With entries (70, 2) and (70, 5), closing row 5 leaves row 2 receiving quotes.
    const auto [first, last] = rows_.equal_range(registration);
    for (auto it = first; it != last; ++it)
        if (it->second == static_cast<int>(row)) {
            rows_.erase(it);
            break;
        }
    if (quote_)
        quote_->CloseSymbol(registration, quonda::kMainQuoteKind);
    // Zero marks the row as closed, so closing it again does nothing and the registration is given
    // back once.
    registered_[row] = 0;
}

void RowPrices::Close()
{
    // handles_ is kept, so a later scroll or resize registers the shown rows again.
    for (std::size_t row = 0; row < registered_.size(); ++row)
        closeRow(row);
    rows_.clear();
}

void RowPrices::Register(const std::vector<std::int64_t>& rows)
{
    // The old rows give their registrations back only after the new ones are taken: a
    // commodity in both lists (a ranking refreshed) keeps its subscription.
    std::vector<std::int64_t> old;
    old.swap(registered_);
    rows_.clear();
    handles_ = rows;
    // Forgetting the old prices makes the first refresh write its text even if the new row's price
    // equals the one kept for the old row.
    prices_.assign(rows.size(), unknownPrice());
    registered_.assign(rows.size(), 0);
    for (int i = 0; i < list_.topLevelItemCount(); ++i)
        list_.topLevelItem(i)->setTextAlignment(column_, Qt::AlignRight | Qt::AlignVCenter);
    followShownRows();
    if (quote_)
        for (const std::int64_t registration : old)
            if (registration)
                quote_->CloseSymbol(registration, quonda::kMainQuoteKind);
}

void RowPrices::followShownRows()
{
    // The list may be cleared or refilled before Register() brings the new handles, and scroll
    // signals can arrive in between. The smaller count keeps the row index valid for both.
    const int count = std::min(list_.topLevelItemCount(), static_cast<int>(handles_.size()));
    if (!quote_ || count == 0)
        return;
    // The rows from the top of the viewport to its bottom (to the last row when it ends first).
    const QRect view = list_.viewport()->rect();
    const QTreeWidgetItem* top = list_.itemAt(QPoint(1, 1));
    // With a viewport 300 high this probes y = 298. If ten rows of 20 end at 200, no item is there
    // and the last row, 9, is taken.
    const QTreeWidgetItem* bottom = list_.itemAt(QPoint(1, std::max(view.height() - 2, 1)));
    const int first = top ? list_.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(top)) : 0;
    const int last = bottom ? list_.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(bottom)) : count - 1;
    for (int row = 0; row < count; ++row) {
        const bool shown = row >= first && row <= last;
        const std::size_t r = static_cast<std::size_t>(row);
        if (!shown) {
            closeRow(r);
        } else if (!registered_[r]) {
            // A result of 0 leaves the row unregistered, and it is tried again the next time the
            // shown rows are followed.
            if (const std::int64_t registration = quote_->RegSymbol2(handles_[r], quonda::kMainQuoteKind)) {
                registered_[r] = registration;
                rows_.emplace(registration, row);
                refresh(registration, row);
            }
        }
    }
}

bool RowPrices::OnQuote(std::int64_t registration)
{
    const auto [first, last] = rows_.equal_range(registration);
    for (auto it = first; it != last; ++it)
        refresh(registration, it->second);
    // True also when the price had not moved and no text was written.
    return first != last;
}

void RowPrices::refresh(std::int64_t registration, int row)
{
    if (!quoteAux_ || !symbolAux_ || row >= list_.topLevelItemCount())
        return;
    const quonda::QuoteAuxDriver quoteAux(quoteAux_);
    const double price = quonda::RegistrationFields(quoteAux, registration).data(kLastPrice);
    double& kept = prices_[static_cast<std::size_t>(row)];
    if (samePrice(price, kept))
        return;
    kept = price;
    // Read only after the price has changed, so an unchanged quote costs neither this lookup nor a
    // repaint.
    const quonda::PriceFormat format =
        quonda::readPriceFormat(quonda::SymbolAuxDriver(symbolAux_), handles_[static_cast<std::size_t>(row)]);
    KtFormatValue value;
    value.decimals = format.decimals;
    value.fractionDenominator = format.fractionDenominator;
    value.fractionDigits = format.fractionDigits;
    value.fieldId = static_cast<std::uint32_t>(kLastPrice);
    value.value = price;
    const char16_t* text = format_.FormatValue(format_.text, std::size(format_.text), &value);
    // QString copies the characters, so the format_.text buffer is free for the next price.
    list_.topLevelItem(row)->setText(column_, text ? QString::fromUtf16(text) : QString());
}

} // namespace tessel
