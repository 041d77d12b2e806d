// The function bar's menus: which command and which text each item has, in menu order.
#include "tessel/views/chart_func_menus.h"

#include "tessel/shell/frame_commands.h"

#include <QAction>
#include <QMenu>

namespace tessel {

namespace {

// Appends items to one menu, taking their texts from one table.
class MenuFiller {
public:
    // Keeps a reference to the table, so the table has to outlive the filler.
    MenuFiller(QMenu* menu, KtLangText& texts) : menu_(menu), texts_(texts) {}

    // The id is stored as the action's data, where ChartFuncBar::commandOf reads it back. A text
    // number without a text still gives an item, with an empty caption.
    MenuFiller& item(unsigned commandId, int text)
    {
        menu_->addAction(textOf(text))->setData(commandId);
        return *this;
    }
    // Commands first..last with the texts firstText, firstText + 1, ...
    MenuFiller& items(unsigned first, unsigned last, int firstText)
    {
        // Both ends are included and the text number rises with the id: items(50093, 50095, 25)
        // takes texts 25, 26 and 27. A gap in the ids or in the texts therefore needs a separate
        // call.
        for (unsigned id = first; id <= last; ++id)
            item(id, firstText + int(id - first));
        return *this;
    }
    MenuFiller& separator()
    {
        menu_->addSeparator();
        return *this;
    }
    MenuFiller& subMenu(QMenu* sub, int text)
    {
        // The title is what the parent menu shows as the caption of the sub-menu's item. addMenu
        // leaves ownership with the caller.
        sub->setTitle(textOf(text));
        menu_->addMenu(sub);
        return *this;
    }

private:
    QString textOf(int n)
    {
        const char16_t* t = texts_.GetText(n);
        return t ? QString::fromUtf16(t) : QString();
    }

    QMenu* menu_;
    KtLangText& texts_;
};

} // namespace

void BuildChartFuncMenus(std::array<std::unique_ptr<QMenu>, ChartFuncBar::kMenuCount>& menus,
                         std::array<KtLangText, kChartFuncTableCount>& texts)
{
    // All menus must exist before the first one is filled, because a parent takes the pointer of a
    // sub-menu that gets its items only later. Assigning here would delete menus already in the
    // array.
    for (auto& m : menus)
        m = std::make_unique<QMenu>();
    const auto menu = [&menus](ChartFuncBar::Menu m) { return menus[std::size_t(m)].get(); };
    // The filler is a temporary that lives to the end of the statement, long enough for the
    // chained calls, which return references to it.
    const auto filler = [&](ChartFuncBar::Menu m, ChartFuncTable table) {
        return MenuFiller(menu(m), texts[std::size_t(table)]);
    };

    filler(ChartFuncBar::KLineChartMenu, ChartFuncTable::ChartMenu)
        .item(50028, 2)
        .subMenu(menu(ChartFuncBar::MainIndicatorMenu), 1)
        .subMenu(menu(ChartFuncBar::PeriodMenu), 3)
        .subMenu(menu(ChartFuncBar::DrawingMenu), 7)
        .separator()
        .item(50056, 28);
    // The main-chart indicators 9 (50066) and 12 (50069) have no item.
    filler(ChartFuncBar::MainIndicatorMenu, ChartFuncTable::MainIndicator)
        .items(50057, 50065, 0)
        .items(50067, 50068, 9)
        .items(50070, 50071, 11)
        .items(50072, 50073, 13)
        .separator()
        .item(50075, 15)
        .item(50074, 16);
    // 50037 takes text 20 (M1) and 50044 takes text 27 (Monthly).
    filler(ChartFuncBar::PeriodMenu, ChartFuncTable::ChartMenu).items(50037, 50044, 20);
    // The eight line tools 50045 to 50052 take texts 10 (Section line) to 17 (Gann Fan).
    filler(ChartFuncBar::DrawingMenu, ChartFuncTable::ChartMenu)
        .items(50045, 50052, 10)
        .separator()
        .item(50053, 18)
        .item(50054, 19)
        .item(ID_LINE_DELETE, 29)
        .item(50127, 30)
        .separator()
        .item(50128, 31);
    // The sub-chart indicators 16 (50092) and 20 (50096) have no item.
    filler(ChartFuncBar::SubIndicatorMenu, ChartFuncTable::SubIndicator)
        .items(50076, 50091, 9)
        .items(50093, 50095, 25)
        .item(50097, 28)
        .items(50098, 50103, 2)
        .item(50104, 8)
        .item(50105, 29)
        .separator()
        .item(50075, 1)
        .item(50074, 30);
    // The captions come from the toolbar table, 25 (1 window) to 30 (6 windows). The ids must stay
    // consecutive, since LayoutViews computes the row count from the distance to 50106.
    filler(ChartFuncBar::LayoutMenu, ChartFuncTable::ToolBar).items(50106, 50111, 25);
    // One id further than the first run of the drawing menu, so 50053 with text 18 (Del line)
    // follows the line tools without a separator.
    filler(ChartFuncBar::AnnotationMenu, ChartFuncTable::ChartMenu).items(50045, 50053, 10).separator().item(50128, 31);
    // The texts do not follow menu order: the first item uses the table's last row, 22.
    filler(ChartFuncBar::TickChartMenu, ChartFuncTable::TickMenu)
        .item(40018, 22)
        .item(32998, 15)
        .item(50111, 0)
        .item(50112, 1)
        .subMenu(menu(ChartFuncBar::TickDrawingMenu), 3)
        .separator()
        .items(50114, 50116, 4)
        .separator()
        .items(50117, 50119, 8)
        .separator()
        .item(50120, 16)
        .item(50121, 17)
        .separator()
        .item(50056, 18);
    // Line and text commands alternate in id (50122 and 50123 for lines, 50124 and 50125 for
    // texts) while texts 11 to 14 are ordered differently, so each item is given singly.
    filler(ChartFuncBar::TickDrawingMenu, ChartFuncTable::TickMenu)
        .item(50122, 11)
        .item(50124, 12)
        .separator()
        .item(ID_LINE_DELETE, 19)
        .item(50123, 13)
        .item(50125, 14)
        .item(50127, 20)
        .separator()
        .item(50128, 21);
    filler(ChartFuncBar::SecondTickChartMenu, ChartFuncTable::SecondTickMenu)
        .items(50129, 50131, 0)
        .separator()
        .items(50132, 50134, 4)
        .separator()
        .item(50135, 7)
        .item(50136, 8)
        .separator()
        .item(50056, 9);
}

} // namespace tessel
