// The function bar's texts and menus, and the marking and popping up of menu items.
#include "tessel/views/chart_func_bar.h"

#include "tessel/views/chart_func_menus.h"

#include <QAction>
#include <QMenu>

namespace tessel {

namespace {

// Depth-first search of a menu and its sub-menus.
QAction* findItem(const QMenu* menu, unsigned commandId)
{
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            if (QAction* found = findItem(sub, commandId))
                return found;
        } else if (!a->isSeparator() && ChartFuncBar::commandOf(a) == commandId) {
            return a;
        }
    }
    return nullptr;
}

void setMark(QAction* item, bool checked)
{
    item->setCheckable(checked);
    item->setChecked(checked);
}

// Calls f on every command item of the menu and its sub-menus.
template <typename F>
void forEachItem(const QMenu* menu, F&& f)
{
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu())
            forEachItem(sub, f);
        else if (!a->isSeparator())
            f(a);
    }
}

} // namespace

ChartFuncBar::ChartFuncBar()
{
    // Same order as the tables' numbers, so that texts_[table] is that table.
    for (int t = 0; t < kChartFuncTableCount; ++t)
        FillChartFuncTexts(texts_[std::size_t(t)], ChartFuncTable(t));
    BuildChartFuncMenus(menus_, texts_);
}

ChartFuncBar::~ChartFuncBar()
{
    for (auto& bar : bars_)
        delete bar.data();
}

QString ChartFuncBar::text(ChartFuncTable table, int n)
{
    const char16_t* t = texts(table).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

QAction* ChartFuncBar::menuItem(Menu m, unsigned commandId) const
{
    return findItem(menu(m), commandId);
}

bool ChartFuncBar::CheckMenuItem(Menu m, unsigned commandId, bool checked)
{
    QAction* item = menuItem(m, commandId);
    if (!item)
        return false;
    setMark(item, checked);
    return true;
}

void ChartFuncBar::CheckMenuRadioItem(Menu m, unsigned first, unsigned last, unsigned commandId)
{
    forEachItem(menu(m), [&](QAction* a) {
        const unsigned id = commandOf(a);
        if (id == commandId)
            setMark(a, true);
        else if (id >= first && id <= last)
            setMark(a, false);
    });
}

unsigned ChartFuncBar::commandOf(const QAction* item)
{
    if (!item || item->isSeparator() || item->menu())
        return 0;
    return item->data().toUInt();
}

unsigned ChartFuncBar::TrackPopupMenu(Menu m, const QPoint& globalPos)
{
    return commandOf(menu(m)->exec(globalPos));
}

} // namespace tessel
