#pragma once
// ChartFuncBar: the chart function bar that every chart view and every technical-analysis
// window embeds. Its constructor builds six text tables and ten menus whose items carry their
// command ids (QAction::data); a view pops a menu up, marks its items and handles the command
// itself, since the bar sends no command of its own. The same id can mean different things in
// different menus (50111 is "6 window" in the layout menu and "MKT Buy" in the tick chart
// menu): the window that shows the menu decides.
//
// Only the technical-analysis window also creates the bar's windows (Create): the tool bar and
// the style bar as the two bands of one toolbar row, the period bar docked below them, their
// pictures cut from strip bitmaps of the program folder (text buttons when a file is missing).
// It also lets the bar re-divide its chart rows (LayoutViews).

#include "basic/controls/image_toolbar.h"
#include "tessel/views/chart_func_texts.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QPoint;
class QWidget;

namespace platform {
class Dispatch;
}

namespace tessel {

class SegLayout;

class ChartFuncBar {
public:
    enum Menu {
        KLineChartMenu = 0,    // pop-up of KLineView: 50028, the three sub-menus below, 50056
        MainIndicatorMenu,     // sub-menu: 50057 to 50075 (no 50066, 50069)
        PeriodMenu,            // sub-menu: 50037 to 50044
        DrawingMenu,           // sub-menu: 50045 to 50054, 33017, 50127, 50128
        SubIndicatorMenu,      // pop-up of IndView: 50076 to 50105 (no 50092, 50096), 50075, 50074
        LayoutMenu,            // pop-up of the technical-analysis window: 50106 to 50111
        AnnotationMenu,        // pop-up of the technical-analysis window: 50045 to 50053, 50128
        TickChartMenu,         // pop-up of TickView: 40018, 32998, 50111 to 50121, 50056
        TickDrawingMenu,       // sub-menu of the tick chart menu: 50122 to 50128, 33017
        SecondTickChartMenu,   // pop-up of ExpTickView: 50129 to 50136, 50056
    };
    static constexpr int kMenuCount = 10;

    enum Bar { ToolBar = 0, StyleBar, PeriodBar };
    static constexpr int kBarCount = 3;

    // Control ids of the bars (QObject property "controlId").
    static constexpr int kToolBarId = 50001;
    static constexpr int kStyleBarId = 50010;
    static constexpr int kPeriodBarId = 50017;
    static constexpr int kReBarId = 59396;
    // Button 4 of the tool bar carries the ex-rights command only for a commodity with
    // derivative information; otherwise an id that no window handles.
    static constexpr int kDrdButton = 4;
    static constexpr unsigned kDrdCommand = 50009;
    static constexpr unsigned kHiddenCommand = 1000000;
    // Command of the layout menu's first item ("1 window"); the sixth is 50111.
    static constexpr unsigned kLayoutFirst = 50106;
    static constexpr unsigned kLayoutLast = 50111;
    // The edition whose period bar also has the risk-index button.
    static constexpr char16_t kRiskEdition[] = u"ZQ-Prime";

    ChartFuncBar();
    ~ChartFuncBar();
    ChartFuncBar(const ChartFuncBar&) = delete;
    ChartFuncBar& operator=(const ChartFuncBar&) = delete;

    // Filled by the technical-analysis window before Create.
    std::u16string programFolder;   // the folder of ToolBarBmp/, with or without a final slash
    std::uint16_t uiLanguage = 1033;
    std::u16string edition;         // Config.ini [MenuInfo] Type
    SegLayout* segments = nullptr;  // the window's segment table (LayoutViews)

    // Toggle states of the buttons 50018, 50003 and 50009, 1 at construction. The bar never
    // reads them: the technical-analysis window flips them and sends them to its views.
    std::uint8_t minuteToggle = 1;
    std::uint8_t cursorToggle = 1;
    std::uint8_t drdToggle = 1;

    // Texts. text() is in the user's interface language; an empty string when n is out of range.
    KtLangText& texts(ChartFuncTable table) { return texts_[std::size_t(table)]; }
    QString text(ChartFuncTable table, int n);

    // Menus. The bar owns them for its whole life.
    QMenu* menu(Menu m) const { return menus_[std::size_t(m)].get(); }
    // The item with the command in the menu or its sub-menus; null when there is none.
    QAction* menuItem(Menu m, unsigned commandId) const;
    // Marks or clears the item; false when the menu has no such item. Only marked items are
    // checkable, so an unmarked item shows no empty box.
    bool CheckMenuItem(Menu m, unsigned commandId, bool checked);
    // Marks the item `commandId` and clears every other item with an id in [first, last].
    void CheckMenuRadioItem(Menu m, unsigned first, unsigned last, unsigned commandId);
    // The command id an item carries: 0 for null, a separator or a sub-menu's item.
    static unsigned commandOf(const QAction* item);
    // Runs the menu at a global position; the chosen command, 0 when the menu was dismissed.
    unsigned TrackPopupMenu(Menu m, const QPoint& globalPos);

    // Windows (technical-analysis window only). Creates the three toolbars in the frame;
    // false without a frame or when they exist already.
    bool Create(QMainWindow* frame);
    basic::Wn_ImageToolBar* toolBar(Bar bar) const { return bars_[std::size_t(bar)]; }
    // The folder the bitmaps are read from: ToolBarBmp/CH/ for 2052, TW/ for 1028, HK/ for
    // 3076 and EM/ for every other language, below the program folder.
    std::u16string bitmapFolder() const;
    // The picture size of the toolbar buttons: 48 x 38 for 1033, 68 x 27 otherwise.
    static QSize imageSize(std::uint16_t uiLanguage);
    // Shows the button of the command pressed or not (a period button checked this way clears
    // the other periods); false when the bar has no such button or is not created.
    bool CheckButton(Bar bar, unsigned commandId, bool checked = true);
    // The rebar (the row of the tool bar and the style bar): shown or hidden as one.
    bool isReBarVisible() const;
    void ShowReBar(bool show);
    // Gives a band of the rebar (ToolBar for band 0, StyleBar for band 1) its whole width: the
    // other band keeps what the row leaves it (its overflow button holds the rest of its
    // buttons), and the last band reaches to the row's end. Follows the frame's width, so the
    // owner calls it again when the frame is resized.
    void MaximizeBand(Bar band);

    // Gives button 4 of the tool bar of `frame` (the toolbar with control id 50001 among its
    // children) the ex-rights command when the commodity has derivative information (asked
    // through the SymbolAux object), else the hidden id. Nothing without such a toolbar.
    static void UpdateDrdButton(QWidget* frame, platform::Dispatch* symbolAux, std::int64_t hInfo);

    // Commands 50106 to 50111: shows 1 to 6 chart rows in the root splitter of the segment
    // table. False (nothing changed) for another command or without a root splitter.
    bool LayoutViews(unsigned commandId);
    int visibleRows() const { return visibleRows_; }
    // The client rectangle of segment 0's window as LayoutViews last read it.
    QRect segmentRect() const { return segmentRect_; }

private:
    void createToolBar(QMainWindow* frame, Bar bar);
    void createPeriodBar(QMainWindow* frame);
    // Loads the toolbar's three strips ("<n>.bmp", "<nn>.bmp", "<nnnn>.bmp"); false, with the
    // pictures dropped, unless all three load.
    bool loadImages(basic::Wn_ImageToolBar* bar, int n);

    std::array<KtLangText, kChartFuncTableCount> texts_;
    std::array<std::unique_ptr<QMenu>, kMenuCount> menus_;
    std::array<QPointer<basic::Wn_ImageToolBar>, kBarCount> bars_;
    QRect segmentRect_;
    int visibleRows_ = 4;
};

} // namespace tessel
