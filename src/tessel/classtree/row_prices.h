#pragma once
// The last prices of the commodity list bar's rows. The rows the list shows have their
// commodity's quotes registered at the data centre (a registration is shared with every window
// that shows the same commodity, so a shown row costs one holder, not one more subscription);
// rows scrolled out of sight give theirs back, so a group of thousands subscribes only the
// screenful the user sees. A quote of one of these registrations rewrites the row's price text
// only when the last price moved.

#include "basic/numberformat.h"
#include "platform/dispatch.h"

#include <QObject>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QTreeWidget;

namespace quonda {
class CDQuonda;
}

namespace tessel {


class RowPrices : public QObject {
public:
    // Prices go into `column` of `list`; quotes are read through the two Aux objects.
    RowPrices(QTreeWidget& list, int column);
    ~RowPrices() override;

    void attach(quonda::CDQuonda* quote, platform::Dispatch* quoteAux, platform::Dispatch* symbolAux);

    // The list now holds one row per handle, in this order: the previous rows' registrations
    // are closed, the shown rows registered, and the prices the data centre already has shown.
    void Register(const std::vector<std::int64_t>& rows);
    // Closes every registration (the list keeps its texts).
    void Close();
    // A quote of `registration` arrived: true when it is a shown row's.
    bool OnQuote(std::int64_t registration);

    // The kept last price of a row: every bit set until a price came.
    double price(int row) const { return prices_[static_cast<std::size_t>(row)]; }
    // The row's registration, 0 while it is out of sight.
    std::int64_t registration(int row) const { return registered_[static_cast<std::size_t>(row)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Registers the rows in sight and closes those that left it.
    void followShownRows();
    void refresh(std::int64_t registration, int row);
    void closeRow(std::size_t row);

    QTreeWidget& list_;
    int column_;
    quonda::CDQuonda* quote_ = nullptr;
    platform::Dispatch* quoteAux_ = nullptr;
    platform::Dispatch* symbolAux_ = nullptr;
    std::vector<std::int64_t> handles_;
    std::vector<double> prices_;
    std::vector<std::int64_t> registered_;                // per row, 0 when not registered
    std::unordered_multimap<std::int64_t, int> rows_;   // registration -> row
    KtNumberFormat format_;
};

} // namespace tessel
