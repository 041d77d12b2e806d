#pragma once
// The last prices of the commodity list bar's rows. While a row is listed its commodity's
// quotes are registered at the data centre (a registration is shared with every window that
// shows the same commodity, so this costs one holder, not one more subscription); a quote of
// one of these registrations rewrites the row's price text only when the last price moved.

#include "basic/numberformat.h"
#include "platform/dispatch.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class QTreeWidget;

namespace tessel {

class CDQuonda;

class RowPrices {
public:
    // Prices go into `column` of `list`; quotes are read through the two Aux objects.
    RowPrices(QTreeWidget& list, int column) : list_(list), column_(column) {}
    RowPrices(const RowPrices&) = delete;
    RowPrices& operator=(const RowPrices&) = delete;

    void attach(CDQuonda* quote, platform::Dispatch* quoteAux, platform::Dispatch* symbolAux);

    // The list now holds one row per handle, in this order: the previous rows' registrations
    // are closed, the new rows registered, and the prices the data centre already has shown.
    void Register(const std::vector<std::int64_t>& rows);
    // Closes every registration (the list keeps its texts).
    void Close();
    // A quote of `registration` arrived: true when it is a row's.
    bool OnQuote(std::int64_t registration);

    // The kept last price of a row: every bit set until a price came.
    double price(int row) const { return prices_[static_cast<std::size_t>(row)]; }

private:
    void refresh(std::int64_t registration, int row);

    QTreeWidget& list_;
    int column_;
    CDQuonda* quote_ = nullptr;
    platform::Dispatch* quoteAux_ = nullptr;
    platform::Dispatch* symbolAux_ = nullptr;
    std::vector<std::int64_t> handles_;
    std::vector<double> prices_;
    std::unordered_multimap<std::int64_t, int> rows_;   // registration -> row
    KtNumberFormat format_;
};

} // namespace tessel
