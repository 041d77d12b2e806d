#pragma once
// OptSelHolder: the option list's part on the chart control itself. It owns the list window,
// keeps it under the two header rows, and paints those rows on the control: "Call", "Strike"
// and "Put" titles above the series labels, or "empty" when the grid has no series.

#include "plotrix/optsel/ktoptsellist.h"

#include <QPainter>
#include <QSize>

#include <memory>

namespace plotrix {

class OptSelHolder {
public:
    explicit OptSelHolder(QWidget* control);

    KtOPTSelList& list() { return *list_; }
    // Takes the control's client size and moves the list under the header rows.
    void Place(QSize client);
    // Paints the header rows on the control.
    void Paint(QPainter& p);
    int headerHeight() const { return 2 * list_->rowHeight(); }

private:
    std::unique_ptr<KtOPTSelList> list_;
    QSize client_;
};

} // namespace plotrix
