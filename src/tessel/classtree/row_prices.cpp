#include "tessel/classtree/row_prices.h"

#include "plotrix/common/datacentre.h"
#include "tessel/shell/controls/cdquonda.h"

#include <QTreeWidget>

#include <cstring>

namespace tessel {

namespace dc = plotrix::datacentre;

namespace {

constexpr std::int16_t kLastPrice = 4;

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

void RowPrices::attach(CDQuonda* quote, platform::Dispatch* quoteAux, platform::Dispatch* symbolAux)
{
    quote_ = quote;
    quoteAux_ = quoteAux;
    symbolAux_ = symbolAux;
}

void RowPrices::Close()
{
    if (quote_)
        for (const auto& [registration, row] : rows_)
            quote_->CloseSymbol(registration, dc::kMainKind);
    rows_.clear();
}

void RowPrices::Register(const std::vector<std::int64_t>& rows)
{
    Close();
    handles_ = rows;
    prices_.assign(rows.size(), unknownPrice());
    for (int i = 0; i < list_.topLevelItemCount(); ++i)
        list_.topLevelItem(i)->setTextAlignment(column_, Qt::AlignRight | Qt::AlignVCenter);
    if (!quote_)
        return;
    rows_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const std::int64_t registration = quote_->RegSymbol2(rows[i], dc::kMainKind))
            rows_.emplace(registration, static_cast<int>(i));
    for (const auto& [registration, row] : rows_)
        refresh(registration, row);
}

bool RowPrices::OnQuote(std::int64_t registration)
{
    const auto [first, last] = rows_.equal_range(registration);
    for (auto it = first; it != last; ++it)
        refresh(registration, it->second);
    return first != last;
}

void RowPrices::refresh(std::int64_t registration, int row)
{
    if (!quoteAux_ || !symbolAux_ || row >= list_.topLevelItemCount())
        return;
    quoteAux_->put(dc::quoteaux::kHandle, platform::Variant(registration));
    const double price = dc::GetData(*quoteAux_, kLastPrice);
    double& kept = prices_[static_cast<std::size_t>(row)];
    if (samePrice(price, kept))
        return;
    kept = price;
    symbolAux_->put(dc::symbolaux::kHandle, platform::Variant(handles_[static_cast<std::size_t>(row)]));
    KtFormatValue value = dc::ReadPriceFormat(*symbolAux_);
    value.fieldId = static_cast<std::uint32_t>(kLastPrice);
    value.value = price;
    const char16_t* text = format_.FormatValue(format_.text, std::size(format_.text), &value);
    list_.topLevelItem(row)->setText(column_, text ? QString::fromUtf16(text) : QString());
}

} // namespace tessel
