/*
 * Shows one text as a single-column list, one row for each ':'-separated piece. The constructor
 * fixes the looks, fill() replaces the rows, colour() passes the list to the shared skin
 * colouring, and rows() reads the shown texts back in order.
 */
#include "tessel/views/tick_side_list.h"
#include "tessel/views/list_skin.h"

#include "platform/gdi.h"

#include <QHeaderView>

namespace tessel {

namespace {

constexpr int kListId = 45057;

} // namespace

TickSideList::TickSideList(QWidget* parent, const QString& title) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TickSideList"));
    setProperty("controlId", kListId);
    setColumnCount(1);
    setHeaderLabels({title});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(18);
    f.setWeight(QFont::Black);
    setFont(f);
    // The one column takes the list's width.
    header()->setStretchLastSection(true);
}

void TickSideList::fill(const std::u16string& info)
{
    clear();
    // split() keeps empty pieces, so "a::b" gives three rows with a blank one between. An empty
    // text would split into one blank piece, which the next step replaces with "--".
    QStringList pieces = QString::fromStdU16String(info).split(QLatin1Char(':'));
    if (info.empty())
        pieces = {QStringLiteral("--")};
    for (const QString& piece : pieces)
        addTopLevelItem(new QTreeWidgetItem(QStringList{piece}));
}

void TickSideList::colour(std::int32_t skinType)
{
    ColourListBySkin(*this, skinType);
}

QStringList TickSideList::rows() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i)->text(0);
    return out;
}

} // namespace tessel
