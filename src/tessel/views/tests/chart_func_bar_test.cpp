// The chart function bar: its menus in three languages, marking items, its toolbars with and
// without pictures, the ex-rights button and the re-division of the chart rows.
#include "tessel/views/chart_func_bar.h"

#include "basic/controls/kt_splitter.h"
#include "platform/dispatch.h"
#include "platform/tests/gui_test_app.h"
#include "tessel/shell/layout/seg_layout.h"
#include "quonda/drivers/dispids.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Bar = ChartFuncBar;

// A bar built while the user's interface language is `language`.
std::unique_ptr<ChartFuncBar> barIn(const char* language)
{
    // The variable is set only while the constructor runs, which is when the bar picks its
    // language. It is removed at once so that bars made elsewhere in the tests are not affected.
    setenv("TESSEL_UI_LANGUAGE", language, 1);
    auto bar = std::make_unique<ChartFuncBar>();
    unsetenv("TESSEL_UI_LANGUAGE");
    return bar;
}

// A menu as a list: the command id of an item, "|" for a separator, ">" and the menu index
// for a sub-menu.
std::vector<std::string> shape(const ChartFuncBar& bar, Bar::Menu m)
{
    std::vector<std::string> out;
    for (QAction* a : bar.menu(m)->actions()) {
        // Separators are sorted out first, since they would otherwise be listed as items with a
        // command number.
        if (a->isSeparator()) {
            out.push_back("|");
        } else if (QMenu* sub = a->menu()) {
            // A sub-menu is recognised by comparing its pointer with the bar's own menus. One that
            // matches none adds nothing to the list, so the comparison in the test fails by its
            // length.
            for (int k = 0; k < Bar::kMenuCount; ++k)
                if (bar.menu(Bar::Menu(k)) == sub)
                    out.push_back(">" + std::to_string(k));
        } else {
            out.push_back(std::to_string(ChartFuncBar::commandOf(a)));
        }
    }
    return out;
}

std::vector<std::string> ids(std::initializer_list<const char*> items)
{
    return std::vector<std::string>(items.begin(), items.end());
}

class ChartFuncBarTest : public ::testing::Test {
protected:
    // Qt widgets and menus need an application object, so it is made sure of before any bar is
    // built.
    void SetUp() override { platform::testing::ensureGuiApp(); }
};

TEST_F(ChartFuncBarTest, TheTenMenusHoldTheirCommandsInOrder)
{
    const auto bar = barIn("1033");
    // The first case reads: command 50028, the sub-menus with indices 1, 2 and 3, a separator,
    // then command 50056. Order counts, and so does each separator. A number may stand in several
    // menus, as 50111 does in the layout and the tick chart menu.
    const struct {
        Bar::Menu menu;
        std::vector<std::string> items;
    } cases[] = {
        {Bar::KLineChartMenu, ids({"50028", ">1", ">2", ">3", "|", "50056"})},
        {Bar::MainIndicatorMenu, ids({"50057", "50058", "50059", "50060", "50061", "50062", "50063", "50064", "50065",
                                      "50067", "50068", "50070", "50071", "50072", "50073", "|", "50075", "50074"})},
        {Bar::PeriodMenu, ids({"50037", "50038", "50039", "50040", "50041", "50042", "50043", "50044"})},
        {Bar::DrawingMenu, ids({"50045", "50046", "50047", "50048", "50049", "50050", "50051", "50052", "|", "50053",
                                "50054", "33017", "50127", "|", "50128"})},
        {Bar::SubIndicatorMenu,
         ids({"50076", "50077", "50078", "50079", "50080", "50081", "50082", "50083", "50084", "50085", "50086",
              "50087", "50088", "50089", "50090", "50091", "50093", "50094", "50095", "50097", "50098", "50099",
              "50100", "50101", "50102", "50103", "50104", "50105", "|", "50075", "50074"})},
        {Bar::LayoutMenu, ids({"50106", "50107", "50108", "50109", "50110", "50111"})},
        {Bar::AnnotationMenu,
         ids({"50045", "50046", "50047", "50048", "50049", "50050", "50051", "50052", "50053", "|", "50128"})},
        {Bar::TickChartMenu, ids({"40018", "32998", "50111", "50112", ">8", "|", "50114", "50115", "50116", "|",
                                  "50117", "50118", "50119", "|", "50120", "50121", "|", "50056"})},
        {Bar::TickDrawingMenu, ids({"50122", "50124", "|", "33017", "50123", "50125", "50127", "|", "50128"})},
        {Bar::SecondTickChartMenu, ids({"50129", "50130", "50131", "|", "50132", "50133", "50134", "|", "50135",
                                        "50136", "|", "50056"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(*bar, c.menu), c.items) << "menu " << int(c.menu);
}

TEST_F(ChartFuncBarTest, MenuTextsFollowTheInterfaceLanguage)
{
    // The menu is part of the key, not just the command: 50111 is "6 windows" in the layout menu
    // but "MKT Buy" in the tick chart menu. In a text such as "Del\tDelete" the part after the tab
    // is the key shown at the right of the item.
    const struct {
        const char* language;
        Bar::Menu menu;
        unsigned commandId;   // 0: the sub-menu's own title
        const char16_t* text;
    } cases[] = {
        {"1033", Bar::KLineChartMenu, 50028, u"Bonus display"},
        {"1033", Bar::MainIndicatorMenu, 0, u"Main chart"},
        {"1033", Bar::MainIndicatorMenu, 50067, u"BBIBOLL"},
        {"1033", Bar::PeriodMenu, 50044, u"Monthly"},
        {"1033", Bar::DrawingMenu, 33017, u"Del\tDelete"},
        {"1033", Bar::SubIndicatorMenu, 50093, u"OBV"},
        {"1033", Bar::SubIndicatorMenu, 50103, u"Major institutional investor "},
        {"1033", Bar::LayoutMenu, 50111, u"6 windows"},
        {"1033", Bar::TickChartMenu, 50111, u"MKT Buy"},
        {"1033", Bar::TickDrawingMenu, 0, u"Annotations"},
        {"1033", Bar::SecondTickChartMenu, 50130, u"Zoom+/Zoom-"},
        {"2052", Bar::MainIndicatorMenu, 50074, u"参数导出->简易K线"},
        {"2052", Bar::PeriodMenu, 0, u"时间周期"},
        {"2052", Bar::SubIndicatorMenu, 50105, u"RISK(风险指标)"},
        {"2052", Bar::LayoutMenu, 50106, u"一个窗口"},
        {"2052", Bar::TickChartMenu, 50120, u"棒状图"},
        {"1028", Bar::AnnotationMenu, 50128, u"畫線設定"},
        {"1028", Bar::SubIndicatorMenu, 50095, u"SAR(拋物線指標)"},
        {"1028", Bar::LayoutMenu, 50108, u"三個視窗"},
        {"1028", Bar::TickChartMenu, 50120, u"棒狀圖"},
        {"1028", Bar::SecondTickChartMenu, 50132, u"顯示定盤量"},
        {"3076", Bar::PeriodMenu, 50043, u"週線"},
    };
    for (const auto& c : cases) {
        // Each case needs a bar of its own, because the language is fixed when the bar is built.
        const auto bar = barIn(c.language);
        const QString text = c.commandId ? bar->menuItem(c.menu, c.commandId)->text() : bar->menu(c.menu)->title();
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.language << " " << c.commandId;
    }
    // A language without texts of its own gets the English ones.
    EXPECT_EQ(barIn("1041")->text(ChartFuncTable::ToolBar, 31), "XD/XR");
    EXPECT_EQ(barIn("2052")->text(ChartFuncTable::ToolBar, 31), QString::fromUtf16(u"复权"));
    // A text number without an entry gives an empty string, not an error.
    EXPECT_EQ(barIn("1033")->text(ChartFuncTable::ToolBar, 35), QString());
}

TEST_F(ChartFuncBarTest, ViewsMarkOneItemOfARangeAndSingleItems)
{
    ChartFuncBar bar;
    // The range is marked through the k-line pop-up but read back from its period sub-menu. The
    // second call must take the mark from 50042 when it sets 50044, so that exactly one of the
    // eight items is checked.
    bar.CheckMenuRadioItem(Bar::KLineChartMenu, 50037, 50044, 50042);
    bar.CheckMenuRadioItem(Bar::KLineChartMenu, 50037, 50044, 50044);
    for (unsigned id = 50037; id <= 50044; ++id)
        EXPECT_EQ(bar.menuItem(Bar::PeriodMenu, id)->isChecked(), id == 50044) << id;
    // An unmarked item is not checkable, so it shows no empty box.
    EXPECT_FALSE(bar.menuItem(Bar::PeriodMenu, 50042)->isCheckable());

    // The pop-up reaches the items of its sub-menus; other menus keep their marks.
    EXPECT_TRUE(bar.CheckMenuItem(Bar::KLineChartMenu, 50058, true));
    EXPECT_TRUE(bar.menuItem(Bar::MainIndicatorMenu, 50058)->isChecked());
    // An item set and then cleared reports true both times: the result says that the item was
    // found, not whether it is marked.
    EXPECT_TRUE(bar.CheckMenuItem(Bar::KLineChartMenu, 50028, true));
    EXPECT_TRUE(bar.CheckMenuItem(Bar::KLineChartMenu, 50028, false));
    EXPECT_FALSE(bar.menuItem(Bar::KLineChartMenu, 50028)->isChecked());
    EXPECT_FALSE(bar.menuItem(Bar::SubIndicatorMenu, 50075)->isChecked());
    // No item for the main-chart indicator 9, nor for a command of another menu.
    EXPECT_FALSE(bar.CheckMenuItem(Bar::KLineChartMenu, 50066, true));
    EXPECT_FALSE(bar.CheckMenuItem(Bar::LayoutMenu, 50056, true));
    // Looking up an item the pop-up does not have gives null. The action that opens a sub-menu and
    // a null action both count as command 0, so callers need no test of their own.
    EXPECT_EQ(bar.menuItem(Bar::KLineChartMenu, 50105), nullptr);
    EXPECT_EQ(ChartFuncBar::commandOf(bar.menu(Bar::PeriodMenu)->menuAction()), 0u);
    EXPECT_EQ(ChartFuncBar::commandOf(nullptr), 0u);
}

// ---- windows ----

// Writes the three strips of a toolbar: `count` images of `size`, each a colour of its own.
void writeStrips(const QString& folder, int n, int count, QSize size, bool withDisabled = true)
{
    QDir().mkpath(folder);
    // All images lie side by side in one bitmap, so 11 images of 48 pixels make a strip 528 wide.
    QImage strip(size.width() * count, size.height(), QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < count; ++i) {
        const QRect r(QPoint(i * size.width(), 0), size);
        // The hues are spread evenly over the circle: with 5 images they are 0, 72, 144, 216 and
        // 288, always below 360.
        p.fillRect(r, QColor::fromHsv(i * 360 / count, 160, 200));
        p.drawText(r, Qt::AlignCenter, QString::number(i));
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString name = QString::number(n);
    // The file name is the bar's number written once, twice or four times: for 4 the files are
    // 4.bmp, 44.bmp and 4444.bmp. Leaving out the last one gives a set without its disabled
    // pictures.
    for (int k : {1, 2, 4})
        if (k != 4 || withDisabled) {
            // A failed assertion here leaves only this helper; the calling test is marked as
            // failed but runs on.
            ASSERT_TRUE(strip.save(folder + name.repeated(k) + ".bmp", "BMP"));
        }
}

class ChartFuncWindowsTest : public ChartFuncBarTest {
protected:
    void SetUp() override
    {
        ChartFuncBarTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // A frame with a bar created in it for the language and edition.
    std::unique_ptr<ChartFuncBar> createIn(QMainWindow& frame, const char* language, std::u16string edition = {})
    {
        // The language goes in twice: as text for the constructor, which picks the menu texts, and
        // as a number for the bitmaps. Folder, number and edition have to be set before Create,
        // which builds the toolbars from them.
        auto bar = barIn(language);
        bar->programFolder = dir.path().toStdU16String();
        bar->uiLanguage = std::uint16_t(std::atoi(language));
        bar->edition = std::move(edition);
        EXPECT_TRUE(bar->Create(&frame));
        return bar;
    }
    // The slash at the end is needed, because writeStrips puts the file name directly behind the
    // folder.
    QString bitmaps(const char* lang) const { return dir.path() + "/ToolBarBmp/" + lang + "/"; }
    // A new folder for each test, removed with its contents when the fixture goes, so no test
    // finds the strips of another.
    QTemporaryDir dir;
};

TEST_F(ChartFuncWindowsTest, BitmapsComeFromTheLanguageFolderInTheLanguageSize)
{
    // Folder and picture size are chosen separately: 1033 and 1041 both read the EM folder, but
    // the first expects pictures of 48 by 38 and the second of 68 by 27.
    const struct {
        const char* language;
        const char* folder;
        QSize size;
    } cases[] = {{"1028", "TW", {68, 27}}, {"1033", "EM", {48, 38}}, {"2052", "CH", {68, 27}},
                 {"3076", "HK", {68, 27}}, {"1041", "EM", {68, 27}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Strips of the case before are deleted, otherwise a bar that looked in the wrong folder
        // could still find pictures there and pass.
        QDir(dir.path() + "/ToolBarBmp").removeRecursively();
        // Strip 4 belongs to the tool bar, 5 to the style bar and 6 to the period bar.
        writeStrips(bitmaps(c.folder), 4, 11, c.size);
        writeStrips(bitmaps(c.folder), 5, 5, c.size);
        writeStrips(bitmaps(c.folder), 6, 12, c.size);
        QMainWindow frame;
        // The bar is declared after the frame and so is destroyed before it; the toolbars' frame
        // is still alive at that point.
        const auto bar = createIn(frame, c.language);
        for (Bar::Bar b : {Bar::ToolBar, Bar::StyleBar, Bar::PeriodBar}) {
            basic::Wn_ImageToolBar* toolBar = bar->toolBar(b);
            ASSERT_TRUE(toolBar->hasImages()) << b;
            for (auto role : {basic::Wn_ImageToolBar::Normal, basic::Wn_ImageToolBar::Hot,
                              basic::Wn_ImageToolBar::Disabled})
                EXPECT_EQ(toolBar->imageList(role).imageSize(), c.size) << b;
            EXPECT_EQ(toolBar->iconSize(), c.size);
            EXPECT_TRUE(toolBar->buttonAt(0)->text().isEmpty());
        }
        // With pictures the periods are one group of check buttons; the minutes toggle is not.
        basic::Wn_ImageToolBar* periods = bar->toolBar(Bar::PeriodBar);
        EXPECT_FALSE(periods->buttonAt(0)->isCheckable());
        // Button 3 is pressed only to be released again by button 6. Index 0 is the minutes toggle
        // and 1 to 8 are the periods.
        periods->buttonAt(3)->trigger();
        periods->buttonAt(6)->trigger();
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(periods->buttonAt(i)->isChecked(), i == 6) << i;
    }
}

TEST_F(ChartFuncWindowsTest, AMissingBitmapGivesTextButtonsForThatBarOnly)
{
    writeStrips(bitmaps("EM"), 4, 11, {48, 38});
    // Two of the three strips are not enough: without the disabled one the whole style bar falls
    // back to texts, while the tool bar keeps its pictures. The period bar has no strips at all.
    writeStrips(bitmaps("EM"), 5, 5, {48, 38}, /*withDisabled=*/false);
    QMainWindow frame;
    const auto bar = createIn(frame, "1033");
    EXPECT_TRUE(bar->toolBar(Bar::ToolBar)->hasImages());
    basic::Wn_ImageToolBar* style = bar->toolBar(Bar::StyleBar);
    EXPECT_FALSE(style->hasImages());
    QStringList texts;
    std::vector<unsigned> commands;
    for (int i = 0; i < style->buttonCount(); ++i) {
        texts << style->buttonAt(i)->text();
        commands.push_back(style->commandOf(style->buttonAt(i)));
    }
    EXPECT_EQ(texts, QStringList({"Solid K", "Hollow K", "Bar chart", "Tick chart", "Tower"}));
    // The commands are not consecutive, since 50014 has no button, so a button's command cannot be
    // worked out from its position.
    EXPECT_EQ(commands, (std::vector<unsigned>{50011, 50012, 50013, 50015, 50016}));
    // Without pictures the period buttons show their texts and still mark the chosen period.
    basic::Wn_ImageToolBar* periods = bar->toolBar(Bar::PeriodBar);
    EXPECT_FALSE(periods->hasImages());
    EXPECT_EQ(periods->buttonAt(0)->text(), "00--59");
    EXPECT_EQ(periods->buttonAt(8)->text(), "Month");
    // Marked by command but checked by position: 50037 to 50044 sit at positions 1 to 8, so 50044
    // is found at 8, and marking it must release 50042 at 6.
    EXPECT_TRUE(bar->CheckButton(Bar::PeriodBar, 50042));
    EXPECT_TRUE(bar->CheckButton(Bar::PeriodBar, 50044));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(periods->buttonAt(i)->isChecked(), i == 8) << i;
    EXPECT_FALSE(bar->CheckButton(Bar::PeriodBar, 50112));   // not in this edition
    EXPECT_FALSE(bar->CheckButton(Bar::StyleBar, 50014));    // style 3 has no button
}

TEST_F(ChartFuncWindowsTest, OnlyTheRiskEditionHasTheRiskIndexButton)
{
    // The run without pictures has to come first, because the strips written for the second run
    // stay in the folder until the test ends.
    for (bool withImages : {false, true}) {
        SCOPED_TRACE(withImages);
        if (withImages)
            writeStrips(bitmaps("EM"), 6, 12, {48, 38});
        for (const std::u16string& edition : {std::u16string(u"ZQ-Prime"), std::u16string(u"ZQ-Lite"),
                                              std::u16string()}) {
            QMainWindow frame;
            const auto bar = createIn(frame, "1033", edition);
            basic::Wn_ImageToolBar* periods = bar->toolBar(Bar::PeriodBar);
            if (edition == u"ZQ-Prime") {
                // The separator takes a position of its own: nine buttons at 0 to 8, the separator
                // at 9 and the risk button at 10 make 11.
                ASSERT_EQ(periods->buttonCount(), 11);
                EXPECT_TRUE(periods->buttonAt(9)->isSeparator());
                EXPECT_EQ(periods->CommandToIndex(50112), 10);
                EXPECT_EQ(periods->buttonAt(10)->text(), withImages ? "" : "Risk index");
            } else {
                // Neither the other edition nor an empty one leaves a stray separator behind, and
                // a command without a button has position -1.
                EXPECT_EQ(periods->buttonCount(), 9);
                EXPECT_EQ(periods->CommandToIndex(50112), -1);
            }
        }
    }
}

TEST_F(ChartFuncWindowsTest, ToolAndStyleBarsShareOneRowAboveThePeriodBar)
{
    QMainWindow frame;
    const auto bar = createIn(frame, "1033");
    EXPECT_FALSE(bar->Create(&frame));   // once per bar
    basic::Wn_ImageToolBar* tool = bar->toolBar(Bar::ToolBar);
    basic::Wn_ImageToolBar* style = bar->toolBar(Bar::StyleBar);
    basic::Wn_ImageToolBar* periods = bar->toolBar(Bar::PeriodBar);
    EXPECT_EQ(tool->property("controlId").toInt(), 50001);
    EXPECT_EQ(style->property("controlId").toInt(), 50010);
    EXPECT_EQ(periods->property("controlId").toInt(), 50017);
    // The casts give the braced list a single element type, which the loop needs to be able to
    // deduce it.
    for (QToolBar* b : {static_cast<QToolBar*>(tool), static_cast<QToolBar*>(style), static_cast<QToolBar*>(periods)})
        EXPECT_EQ(frame.toolBarArea(b), Qt::TopToolBarArea);
    // No break before the style bar keeps it in the tool bar's row; the break before the period
    // bar starts a new one.
    EXPECT_FALSE(frame.toolBarBreak(style));
    EXPECT_TRUE(frame.toolBarBreak(periods));
    EXPECT_EQ(periods->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(tool->allowedAreas(), Qt::TopToolBarArea);
    // Positions on screen are compared only after the frame has been shown, when the layout has
    // placed the toolbars.
    frame.resize(1000, 400);
    frame.show();
    EXPECT_EQ(tool->geometry().top(), style->geometry().top());
    EXPECT_GT(periods->geometry().top(), tool->geometry().top());
    // Hiding the shared row must leave the period bar visible, as it is not part of that row.
    bar->ShowReBar(false);
    EXPECT_FALSE(bar->isReBarVisible());
    EXPECT_TRUE(style->isHidden());
    EXPECT_FALSE(periods->isHidden());
    bar->ShowReBar(true);
    EXPECT_TRUE(bar->isReBarVisible());
    // The buttons carry their commands and send them when clicked.
    std::vector<unsigned> sent;
    // The connection writes into a local vector by reference, which is fine because the buttons
    // are triggered within its lifetime.
    QObject::connect(tool, &basic::Wn_ImageToolBar::commandTriggered, [&](unsigned id) { sent.push_back(id); });
    for (int i : {0, 4, 10})
        tool->buttonAt(i)->trigger();
    EXPECT_EQ(sent, (std::vector<unsigned>{50002, 50009, 50139}));
    // Without a frame nothing is created.
    ChartFuncBar lone;
    // After the refused Create the bar has no toolbars, so asking for one gives null and marking a
    // button gives false instead of failing.
    EXPECT_FALSE(lone.Create(nullptr));
    EXPECT_EQ(lone.toolBar(Bar::ToolBar), nullptr);
    EXPECT_FALSE(lone.CheckButton(Bar::PeriodBar, 50042));
}

// A SymbolAux stand-in: records the handle it is given and answers HaveDrdInfo for it.
class RecordingSymbolAux : public platform::Dispatch {
public:
    RecordingSymbolAux()
    {
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle); },
                    [this](const platform::Variant& v) {
                        handle = v.toInt64();
                        return true;
                    });
        // The answer depends on the handle set last, so the caller must put the handle before it
        // asks. While both fields are still 0 the answer is true, so a test sets withDrd first.
        addProperty(quonda::symbolaux::kHaveDrdInfo, [this] { return platform::Variant(handle == withDrd); }, nullptr);
    }
    std::int64_t handle = 0;
    std::int64_t withDrd = 0;
};

TEST_F(ChartFuncWindowsTest, TheExRightsButtonFollowsTheCommodity)
{
    QMainWindow frame;
    const auto bar = createIn(frame, "1033");
    basic::Wn_ImageToolBar* tool = bar->toolBar(Bar::ToolBar);
    RecordingSymbolAux symbols;
    symbols.withDrd = 0x1234;
    // Two things are checked for a commodity without the information: its handle did reach the
    // symbol object, and the button at position 4 now carries the substitute command instead of
    // 50009.
    ChartFuncBar::UpdateDrdButton(&frame, &symbols, 0x99);
    EXPECT_EQ(symbols.handle, 0x99);
    EXPECT_EQ(tool->commandOf(tool->buttonAt(4)), 1000000u);
    // The real command has to come back, so the change made for the commodity before is not
    // lasting.
    ChartFuncBar::UpdateDrdButton(&frame, &symbols, 0x1234);
    EXPECT_EQ(tool->commandOf(tool->buttonAt(4)), 50009u);
    // The button keeps its place and text; no data centre counts as no derivative information.
    EXPECT_EQ(tool->buttonAt(4)->text(), "XD/XR");
    ChartFuncBar::UpdateDrdButton(&frame, nullptr, 0x1234);
    EXPECT_EQ(tool->commandOf(tool->buttonAt(4)), 1000000u);
    // A frame without the bar's toolbar is left alone.
    QMainWindow other;
    // These two calls have no expectation: the test passes if a frame without the toolbar, and no
    // frame at all, are simply survived.
    ChartFuncBar::UpdateDrdButton(&other, &symbols, 0x1234);
    ChartFuncBar::UpdateDrdButton(nullptr, &symbols, 0x1234);
}

// ---- chart rows ----

class ChartRowsTest : public ChartFuncBarTest {
protected:
    // A root splitter of six chart rows of `height` pixels in a frame.
    void build(int height)
    {
        // The root is appended first and so gets index 0, which the six panes name as their
        // parent.
        _SEGITEM root;
        root.viewType = kSegContainer;
        root.rows = 6;
        root.cols = 1;
        layout.append(root);
        for (int r = 0; r < 6; ++r) {
            _SEGITEM pane;
            pane.parentId = 0;
            pane.row = r;
            pane.viewType = 4;
            layout.append(pane);
        }
        ViewContext context;
        context.layout = &layout;
        // Plain widgets take the place of real chart views, so only the division of the rows is
        // tested.
        context.defaultView = [](QWidget* parent, const ViewContext&) -> QWidget* { return new QWidget(parent); };
        frame.resize(400, height);
        ASSERT_TRUE(layout.CreateWindows(&frame, context, {}));
        // The frame is never shown, so no layout pass sizes the splitter; it gets its size by
        // hand.
        layout.root()->setGeometry(0, 0, 400, height);
        // The bar works on the layout through this pointer; without it LayoutViews refuses, as the
        // last test of the group shows.
        bar.segments = &layout;
    }
    std::vector<int> rows() const
    {
        std::vector<int> out;
        for (int r = 0; r < 6; ++r) {
            int current = 0, minimum = 0;
            // Both values are filled in by reference; only the current height is kept here.
            layout.root()->GetRowInfo(r, current, minimum);
            out.push_back(current);
        }
        return out;
    }
    std::vector<int> minimums() const
    {
        std::vector<int> out;
        for (int r = 0; r < 6; ++r) {
            int current = 0, minimum = 0;
            layout.root()->GetRowInfo(r, current, minimum);
            out.push_back(minimum);
        }
        return out;
    }
    // The order of these members matters: they are destroyed from the bottom up, so the bar goes
    // before the layout it points to, and the frame goes last.
    QWidget frame;
    SegLayout layout;
    ChartFuncBar bar;
};

TEST_F(ChartRowsTest, LayoutCommandsGiveTheRowsTheirShares)
{
    build(300);
    // Two rows: the main chart takes two thirds of 300.
    ASSERT_TRUE(bar.LayoutViews(50107));
    // The share is taken from the full height of 300, not from the 296 left inside the borders.
    EXPECT_EQ(rows()[0], 200);
    // The last row takes what is left after the borders and the gap, so the rows together always
    // fill the splitter.
    EXPECT_EQ(rows()[1], 296 - 200 - basic::KtSplitter::kGapWidth);
    EXPECT_EQ(bar.visibleRows(), 2);
    EXPECT_EQ(bar.segmentRect().height(), 300);

    // One row: all of it (inside the splitter's borders), minimum 20.
    ASSERT_TRUE(bar.LayoutViews(50106));
    // Going back from two rows to one must give the first row the room of the second and of the
    // gap between them.
    EXPECT_EQ(rows()[0], 296);
    EXPECT_EQ(minimums()[0], 20);
    EXPECT_EQ(bar.visibleRows(), 1);
}

TEST_F(ChartRowsTest, FourRowsSplitWhatTheBoundariesLeave)
{
    build(600);
    // 600 - 3 x 8 = 576: the main chart 288, two indicator rows of 288 / 3 = 96, the last the rest.
    ASSERT_TRUE(bar.LayoutViews(50109));
    const std::vector<int> r = rows();
    EXPECT_EQ(r[0], 288);
    EXPECT_EQ(r[1], 96);
    EXPECT_EQ(r[2], 96);
    // With a gap of 8 this is 92, not 96: the last row alone bears the 4 pixels of the borders.
    EXPECT_EQ(r[3], 596 - 288 - 96 - 96 - 3 * basic::KtSplitter::kGapWidth);
    EXPECT_EQ(minimums()[3], 10);
    EXPECT_EQ(bar.visibleRows(), 4);
    // Six rows: 600 - 5 x 8 = 560: the main chart 280, then 280 / 5 = 56 for rows 1 to 4.
    ASSERT_TRUE(bar.LayoutViews(50111));
    // The shares are counted afresh from the window's height and do not build on the four rows set
    // before.
    EXPECT_EQ(rows()[0], 280);
    EXPECT_EQ(rows()[4], 56);
}

TEST_F(ChartRowsTest, RowsBeyondTheChosenOnesStayHiddenWhenTheWindowGrows)
{
    build(600);
    // The rows beyond come with heights of their own, as from a layout file.
    for (int r : {4, 5})
        layout.root()->SetRowInfo(r, 100, 10);
    // Rows 4 and 5 had a height of 100 each, so this call has to close them and not merely leave
    // them out of its sums.
    ASSERT_TRUE(bar.LayoutViews(50109));
    // The shares are recorded after the rows have been chosen, so the closed rows enter with
    // nothing.
    layout.ComputeProportions(0);
    // The window grows after its first division: the splitter lays its rows out again, then
    // the shares are applied to the new height.
    frame.resize(400, 1000);
    layout.root()->setGeometry(0, 0, 400, 1000);
    layout.root()->RecalcLayout();
    // The rows are checked twice, first as the splitter alone laid them out and then after the
    // shares were applied, because either step could open a closed row again.
    for (bool shares : {false, true}) {
        if (shares)
            layout.ApplyProportions();
        const std::vector<int> r = rows();
        EXPECT_EQ(r[4], 0) << shares;
        EXPECT_EQ(r[5], 0) << shares;
        // The last open row must have more than its minimum of 10, which shows that the new height
        // went to the open rows.
        EXPECT_GT(r[3], 10) << shares;
    }
}

TEST_F(ChartRowsTest, OtherCommandsAndAMissingSplitterChangeNothing)
{
    build(300);
    ASSERT_TRUE(bar.LayoutViews(50107));
    const std::vector<int> before = rows();
    // 50105 and 50112 lie just outside the layout commands 50106 to 50111, so both ends of the
    // range are tested.
    EXPECT_FALSE(bar.LayoutViews(50105));
    EXPECT_FALSE(bar.LayoutViews(50112));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(bar.visibleRows(), 2);
    ChartFuncBar unplaced;
    EXPECT_FALSE(unplaced.LayoutViews(50107));
    // A bar that was never tied to a layout reports four rows, and a refused command does not
    // change that.
    EXPECT_EQ(unplaced.visibleRows(), 4);
}

// ---- picture ----

TEST_F(ChartFuncWindowsTest, ScreenshotOfTheBarsInThreeLanguages)
{
    // Only the CH folder gets strips, so the other two languages fall back to text buttons in the
    // same picture.
    writeStrips(bitmaps("CH"), 4, 11, {68, 27});
    writeStrips(bitmaps("CH"), 5, 5, {68, 27});
    writeStrips(bitmaps("CH"), 6, 12, {68, 27});
    std::vector<QImage> shots;
    for (const char* language : {"1033", "2052", "1028"}) {
        // Simplified Chinese with pictures, the others with text buttons.
        QMainWindow frame;
        const auto bar = createIn(frame, language, u"ZQ-Prime");
        bar->CheckButton(Bar::PeriodBar, 50042);
        frame.setCentralWidget(new QWidget);
        frame.resize(1300, 140);
        frame.show();
        // The picture is taken into an image of its own, because frame and bar are gone at the end
        // of each pass.
        shots.push_back(frame.grab().toImage());
    }
    QImage all(1300, 3 * 140, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    // The three pictures are stacked at heights 0, 140 and 280, matching the 420 pixels of the
    // sheet.
    for (std::size_t i = 0; i < shots.size(); ++i)
        p.drawImage(0, int(i) * 140, shots[i]);
    p.end();
    const QString scratch = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH"));
    QDir().mkpath(scratch);
    // No pixels are compared: beyond the creation of the bars, the test asks only that the picture
    // could be written to the folder named in the environment.
    ASSERT_TRUE(all.save(scratch + "/chart_func_bar.png"));
}

} // namespace
} // namespace tessel
