#pragma once
// The "Trading Info" list at the right edge of the general intraday view: the commodity's
// trading notes (its second symbol record's info text), one row per ':'-separated piece, in
// the skin's colours.

#include <QTreeWidget>

#include <cstdint>
#include <string>

namespace tessel {

class TickSideList : public QTreeWidget {
public:
    // The list's width beside the chart.
    static constexpr int kWidth = 140;

    TickSideList(QWidget* parent, const QString& header);

    // One row per piece of `info` split at ':'; an empty text gives the single row "--".
    void fill(const std::u16string& info);
    // The colours of the skin set (1 dark blue, 2 black, else the system's).
    void colour(std::int32_t skinType);
    QStringList rows() const;
};

} // namespace tessel
