// The frame's menus on a plain window, with no frame, no toolbars and no controls: what they
// are made of, where their items go, and the order menu's size items.
#include "frame_fixture.h"

#include "tessel/frame/frame_menus.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tessel;

namespace {

// Keeps what the menus report back: command ids in ran, in the order they ran, and menu openings
// in opened. Members are destroyed in reverse order, so menus goes before the window it was built
// on and the texts and app it was made from.
class FrameMenusTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app = std::make_unique<TesselApp>();
        loadFrameMsgTexts(texts);
        menus = std::make_unique<FrameMenus>(*app, texts);
    }
    void build(bool trading, bool sizeItems) { build(*menus, window, trading, sizeItems); }
    // Lets a test build several sets of menus, each on its own window. Their callbacks still write
    // to the same ran and opened, so such a test resets these between sets.
    void build(FrameMenus& made, QMainWindow& on, bool trading, bool sizeItems)
    {
        FrameMenus::Setup setup;
        setup.window = &on;
        setup.trading = trading;
        setup.sizeItems = sizeItems;
        setup.command = [this](int id) { ran.push_back(id); };
        setup.opened = [this] { ++opened; };
        made.build(setup);
    }
    static bool sizeItemsShown(const FrameMenus& menus)
    {
        std::vector<QAction*> items;
        for (int id : {ID_FOREIGN_STANDARD, ID_FOREIGN_BIG, ID_LADDER_STANDARD, ID_LADDER_BIG})
            for (QAction* a : menus.commandActions(id))
                items.push_back(a);
        // all_of is true for an empty list, so without this check menus that lack the size items
        // would count as showing them. A false result means that at least one item is hidden, not
        // that they all are.
        EXPECT_FALSE(items.empty());
        return std::all_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible(); });
    }

    std::unique_ptr<TesselApp> app;
    KtLangText texts;
    QMainWindow window;
    std::unique_ptr<FrameMenus> menus;
    std::vector<int> ran;
    int opened = 0;
};

TEST_F(FrameMenusTest, TheOrderMenusSizeItemsShowFromItsFirstOpeningOnlyInTheirTradingEdition)
{
    // Either flag alone leaves the items hidden; they show when both are set.
    const struct {
        bool trading, sizeItems, shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        QMainWindow frame;
        FrameMenus made(*app, texts);
        // The counter belongs to the fixture, so it starts again for each case; otherwise the
        // second case would find 2.
        opened = 0;
        build(made, frame, c.trading, c.sizeItems);
        EXPECT_FALSE(sizeItemsShown(made)) << "before the menu opens";
        // Emitting the signal runs what the menu does on opening, without a popup on the screen.
        emit made.at(MenuPlace::Order)->aboutToShow();
        EXPECT_EQ(sizeItemsShown(made), c.shown) << c.trading << c.sizeItems;
        EXPECT_EQ(opened, 1) << "the frame hears the menu open, to update its items";
    }
}

TEST_F(FrameMenusTest, ItemsRunTheirCommandsThroughTheFrame)
{
    build(true, false);
    for (int id : {ID_SKIN_DARK, ID_SHOW_MAIN}) {
        QAction* item = menus->action(id);
        // Stops the test here if the menu has no such item, since the next line uses the pointer.
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    }
    // Comparing the whole list checks the order too, and that no command ran twice for one
    // trigger.
    EXPECT_EQ(ran, (std::vector<int>{ID_SKIN_DARK, ID_SHOW_MAIN}));
}

TEST_F(FrameMenusTest, TheContextMenusPopupsAreTheTablesMenusWhereTheyAreOneAndNamedByNumberElsewhere)
{
    build(true, false);
    const struct {
        int popup;
        MenuPlace place;
    } shared[] = {{0, MenuPlace::Tray}, {5, MenuPlace::Order}, {12, MenuPlace::Skin}, {19, MenuPlace::Interfaces}};
    // The pointers are compared, not the contents: the context popup has to be the very menu that
    // at() gives, so that a change to an item shows in both.
    for (const auto& s : shared)
        EXPECT_EQ(menus->contextPopup(s.popup), menus->at(s.place)) << s.popup;
    ASSERT_NE(menus->contextPopup(9), nullptr);
    EXPECT_EQ(menus->contextPopup(9)->objectName(), QStringLiteral("popup141_9"));
    EXPECT_EQ(app->listQuoteMenu.data(), menus->contextPopup(9)) << "the quote lists pop up popup 9";
    // A number without a popup gives null, a negative one included, so a caller has to check the
    // result before it uses it.
    EXPECT_EQ(menus->contextPopup(20), nullptr);
    EXPECT_EQ(menus->contextPopup(-1), nullptr);
}

TEST_F(FrameMenusTest, ADropDownIsOfferedOnlyWhenItsMenuHasItems)
{
    build(true, false);
    EXPECT_TRUE(menus->dropDownAvailable(ID_SKIN_MENU));
    EXPECT_FALSE(menus->dropDownAvailable(ID_AUX_LINK_6_MENU)) << "an AuxLink popup nothing fills";
    EXPECT_FALSE(menus->dropDownAvailable(ID_SKIN_DARK)) << "not a drop-down";
    // Asking to open it anyway is answered with false, so the caller can tell that no menu was
    // opened.
    EXPECT_FALSE(menus->dropDown(ID_SKIN_DARK, &window));
}

} // namespace
