#pragma once
// CPlotrixCtrl: the chart control. A host creates one per chart or panel position, sets its
// application type (a bit mask that selects exactly one quote panel, or a set of chart panes),
// hands it the address of its data-centre window, and drives the panel through the panel's
// Aux object. The control owns the panel's engine, routes paint requests, the pointer, wheel,
// keys and its timers to it, and turns what happens there into events for the host.
//
// Painting follows the panel's bitmap: the engine draws changed cells into it and marks their
// rectangles, and a paint event copies only the marked region to the screen. A full paint of
// the engine happens only when the control is invalidated or resized.

#include "plotrix/contest/contest_engine.h"
#include "plotrix/control/chartpanes.h"
#include "plotrix/distinct/distinct_engine.h"
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "plotrix/easyquote/easyquote_engine.h"
#include "plotrix/forexquote/forexquote_engine.h"
#include "plotrix/intensity/intensity_engine.h"
#include "plotrix/optsel/optselholder.h"
#include "plotrix/quotelist/quotelist_engine.h"
#include "plotrix/snatchprice/ktsnatchpricelist.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/registration_calls.h"

#include "basic/langtext.h"
#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/propexchange.h"
#include "platform/wnd.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plotrix {

class DrawDataDlg;
class IndParamSet;

class CPlotrixCtrl : public QWidget, public platform::Dispatch {
public:
    static constexpr const char16_t* kClsid = plotrixctrl::kClsid;
    static constexpr const char16_t* kProgId = plotrixctrl::kProgId;
    static constexpr const char16_t* kProgIdIndependent = plotrixctrl::kProgIdIndependent;

    // Application-type bits.
    static constexpr int32_t kEmpty = 0x1;
    static constexpr int32_t kQuoteList = 0x2;
    static constexpr int32_t kIntensity = 0x4000000;
    static constexpr int32_t kDetailQuote = 0x4;
    static constexpr int32_t kSnatchPrice = 0x1000000;
    static constexpr int32_t kOptSel = 0x2000000;
    static constexpr int32_t kContest = 0x8000000;
    static constexpr int32_t kEasyQuote = 0x10000000;
    static constexpr int32_t kForexQuote = 0x40000000;
    static constexpr int32_t kDistinctQuote = 0x20000000;
    static constexpr int32_t kChartPanes = 0xFFFF8; // the seventeen chart-pane bits 0x8 to 0x80000

    // Timer ids: the deferred repaint of the list panels, the intraday minute roll-over, the
    // K-line bar fill.
    static constexpr platform::UINT_PTR kFlashTimer = 0xFF01, kMinuteTimer = 0xFF02, kBarTimer = 0xFF03;
    // The message that carries a DrawLineGeometry block to OnDrawLineData.
    static constexpr platform::UINT kDrawLineMessage = 0x501;

    explicit CPlotrixCtrl(QWidget* parent = nullptr);
    ~CPlotrixCtrl() override;

    // Takes the first panel bit of the priority list, else the chart-pane bits; true when the
    // result selects an engine.
    static bool NormalizeAppType(int32_t mask, int32_t& result);

    // Dispatch members.
    int32_t GetAppType() const { return appType_; }
    void PutAppType(int32_t value);
    void SetAppType(int32_t value);
    int16_t SendCommand(int32_t type, int32_t cmd, int64_t in, int64_t out);
    // The persistent state the host keeps: "m_AppType" (1 when the state lacks it). A loaded
    // type is applied as a put of AppType is; saving clears the modified mark.
    void DoPropExchange(platform::PropExchange& px);
    // The persistent state changed since it was last saved or loaded.
    bool IsModified() const { return modified_; }
    int64_t GetHandle() { return int64_t(reinterpret_cast<intptr_t>(this)); }
    void SetQuoteOcxHandle(int64_t dataCentreWindow);
    void AddHandle(int64_t handle);
    void DeleteHandle(int64_t handle);
    uint32_t GetBkColor() const;

    // What the panels' Aux objects use.
    QuoteListEngine* quoteList() const { return quoteList_.get(); }
    EasyQuoteEngine* easyQuote() const { return easyQuote_.get(); }
    DetailQuoteEngine* detailQuote() const { return detailQuote_.get(); }
    KtSnatchPriceList* snatchPrice() const { return snatchPrice_.get(); }
    OptSelHolder* optSel() const { return optSel_.get(); }
    ForExcQuoteEngine* forexQuote() const { return forexQuote_.get(); }
    ContestEngine* contest() const { return contest_.get(); }
    IntensityEngine* intensity() const { return intensity_.get(); }
    DistinctQuoteEngine* distinctQuote() const { return distinctQuote_.get(); }
    // The host's data-centre window (its dispatch site), or null before SetQuoteOcxHandle.
    platform::Dispatch* dataCentre() const { return dataCentre_; }
    // The data centre's registration calls (none without a data centre).
    quonda::RegistrationCalls registrations() const { return quonda::RegistrationCalls(dataCentre_); }
    // The data-centre control's own handle, asked from its window (0 without one).
    int64_t dataCentreHandle() const;
    // Invalidates the whole client area: the panel is painted in full at the next refresh.
    void Invalidate();
    // Starts the one-shot flash timer unless it is armed.
    void StartFlashTimer();
    bool flashTimerArmed() const { return flashArmed_; }
    platform::Wnd& timerWindow() { return *timers_; }

    // Events, fired synchronously. A registration handle is turned into its symbol handle
    // first (unless isSymbol); a null handle fires nothing.
    void FireSymbolChange(int64_t handle, bool isSymbol);
    void FireItemCheckEx(int64_t handle, uint16_t symId, bool isSymbol, double price, platform::DISPID event);
    void FireOnCommand(uint32_t sType, uint64_t data);
    // An order row read back from the spreadsheet link. The host writes what it did with it
    // into *answer (a dde::OrderAnswer), which stays as given when nobody listens.
    void FireDDETrading(uint64_t hInfo, uint16_t exch, const std::u16string& side, const std::u16string& type,
                        const std::u16string& price, int32_t size, int32_t* answer);
    // OnDrawItem for one bar (class type 0) or the frame (1) as a pane draws it.
    void FireDrawItem(const DrawItemInfo& info, int32_t classType);

    // Runs the timer `id` as its WM_TIMER would.
    void OnTimer(platform::UINT_PTR id);

    // Virtual-key codes of the keys the panels handle.
    enum : int { kVkPrior = 33, kVkNext = 34, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };
    // The pointer moved to (x, y) with the mouse-key flags `keys` (a facade moves it too); a y of
    // -1 moves the cursor without reporting it.
    void TrackCursor(unsigned keys, int x, int y);
    // A key as the panels take it: pages and rows of the quote list, cursor and zoom of a chart.
    void HandleKey(int vk);
    // A key press: HandleKey, then the key and the bar under the cursor reported for a chart.
    void OnKeyDown(int vk, int repeat, int flags);

    // The floating data windows. A double click (a facade passes 0, 0) shows or hides the
    // intraday window over an intraday chart and the K-line window over a K-line chart.
    void OnLButtonDblClk(int x, int y);
    // Opens the K-line data window unless it shows.
    void ShowKLineDataDlg();
    // Fills the shown windows with the bar or minute under the cursor.
    void RefreshDataDlg();
    // The K-line window as the pointer moves.
    void RefreshKLineDataDlg();
    DrawDataDlg* tickDataDlg() const { return tickDataDlg_.get(); }
    DrawDataDlg* klineDataDlg() const { return klineDataDlg_.get(); }

    // The chart panes and what the chart facades set on the control.
    ChartPanes& charts() { return charts_; }
    const quonda::SymbolAuxDriver& symbolAux() const { return symbolAux_; }
    // Sends the drawing lines' geometry (OnDrawLineData) when a group has bars.
    void SendDrawLineData(const RectL* clip = nullptr);
    // OnDrawLineData for the geometry block a 0x501 message carries.
    void OnDrawLineMessage(const DrawLineGeometry& block);

    // Starts the minute roll-over (kMinuteTimer, every second) or the bar fill (kBarTimer, every
    // 100 ms); the chart facades start them.
    void StartChartTimer(platform::UINT_PTR id);
    // Carries the last price into each minute the exchange clock has passed without a trade.
    void RollMinutes();
    // Moves the intraday chart's current minutes (main and reference) on to the minute holding
    // `time`, each minute passed without a trade repeating the close before it; a repaint
    // follows when a minute was passed. True when one was.
    bool AdvanceMinutes(int64_t time);
    // The exchange's clock in seconds (the control's SymbolAux); 0 without one.
    int64_t exchangeTime() const;

    // The intraday chart's window between full paints: the painted base with what a live tick
    // drew straight onto it (the newest segments, the caption and volume axes). Made from the
    // base on first use after a full paint (shared until drawn on); a full paint drops it.
    QImage& tickWindow();
    // A live tick repainted `strip` of the price cell on the window: that strip, down through
    // the volume cell, goes to the screen with the cursor marks over it.
    void UpdateTickCursor(const RectL& strip);
    // Appends a flat bar for each period the exchange clock has passed without one (one at least
    // with `force`).
    void AddEmptyMinuteBars(bool force);
    // Moves the view on to a bar the fill just opened at `index`: the cursor follows it, and the
    // window widens while the new slot fits the plot, else scrolls by one.
    static void ShowNewBar(_CHARTVIEW& v, int32_t index);
    // A chart facade that keeps its own bars takes over the bar fill: the bar timer calls it
    // instead of filling the price frame's array; it returns false once no empty slot is left,
    // which stops the timer. The owner tag lets a facade remove only its own.
    std::function<bool(bool force)> m_BarFill;
    const void* m_BarFillOwner = nullptr;

    uint8_t m_BarClockOn = 0;    // the minute or bar timer runs
    uint8_t m_DragPan = 1;       // a left drag pans the chart; off, it draws a zoom rectangle
    uint8_t m_LayoutReady = 0;   // the chart facades have data in place: the K-line group paints
    uint8_t m_RefActive = 0;     // the reference line is drawn
    uint8_t m_AutoExp = 0;       // the intraday chart starts at the earlier opener's first minute
    int32_t m_CurBarCount = 0;   // index of the last filled K-line bar
    int32_t m_CycleGap = 0;      // minutes per bar
    int64_t m_LastBarTime = 0;   // time of the last filled bar
    int32_t m_BarElapsed = 0;    // seconds into the current bar
    int32_t m_SymbolUnit = 0;    // trading unit of the shown symbol
    uint32_t m_HistLong = 100;   // bars of history a full load asks for
    uint8_t m_DrawDef = 1;       // a change of the last close recomputes the value ranges
    uint8_t m_BtnMove = 0;       // the host moves the chart with its own buttons
    uint8_t m_ShowInd = 0;       // an indicator chart's parameters are being edited
    uint8_t m_ExtCursor = 0;     // the cursor was last moved from another chart
    IndParamSet* m_CurParams = nullptr; // the parameter store the indicator chart edits
    std::vector<DrawLineBar> m_BarCopy; // the bars as the drawing lines see them

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void OnAppTypeChanged();
    void DestroyEngines();
    // Closes what the engines registered with the data centre.
    void CloseRegistrations();
    void createEasyQuote();
    void createSnatchPrice();
    void createForexQuote();
    // The detail quote's share of the control (detailinput.cpp).
    void createDetailQuote();
    void closeDetailRegistrations();
    void paintDetailQuote(QPainter& p, const QRegion& region);
    // A press (or a double click) on the panel: paging, then the click on a price.
    void detailClick(QPoint at, unsigned keys, bool doubleClick);
    // A wheel turn with the keys held; true when the panel took it.
    bool detailWheel(int step, unsigned keys);
    void detailKey(int vk);
    // Repaints the panel and reports its page after a page change.
    void detailPaged();
    // The forex panel's cursor for the point: "buy" over the buttons, a hand over the toggles.
    void setForexCursor(QPoint at);
    void bindMembers();
    // The selected row's symbol of the quote list, when it holds a registration.
    int64_t selectedListSymbol() const;
    void fireMouse(platform::DISPID id, QMouseEvent* e);
    // The chart panes' paint: the groups into their images when stale, the copy of `region`,
    // and the pointer's marks over it.
    void paintCharts(QPainter& p, const QRegion& region);

    // Chart input (chartinput.cpp).
    bool klineActive() const;
    // Repaints the strips of the pointer's marks at `before` and at the current position.
    void repaintOverlay(QPoint before);
    // The K-line and overlay ranges fitted to the visible bars, and a full repaint.
    void renewRanges();
    void trackKLine(unsigned keys, int x, int y);
    bool subChartActive() const;
    void trackSubChart(unsigned keys, int x, int y);
    // The zoom rectangle from the pane's drag start to (x, y).
    void trackZoomRect(const DrawKLine& pane, int x, int y);
    // OnData type 3 (the pointer) and type 4 (the pane's cursor bar).
    void fireCursorData(const DrawKLine& pane, unsigned keys, int x);
    // OnData type 4: the bar under the pane's cursor, when there is one.
    void fireBarData(const DrawKLine& pane);
    void chartButtonDown(QPoint at);
    void chartButtonUp(QPoint at);
    // The drag from the pane's start point to `at` becomes the visible range, measured in
    // slots of `widthScale` bar widths.
    void dragZoom(DrawKLine& pane, double widthScale, QPoint at);
    void chartWheel(int step, unsigned keys);
    // Moves the cursor to the cursor bar's close (to its column only, without `withHeight`).
    void placeCursor(DrawKLine& k, bool withHeight);
    // The arrows over the K-line pane, or over the sub-chart pane with `subChart`.
    void klineKey(int vk, DrawKLine* k, bool subChart);
    // Halves or doubles the visible bars around the cursor; false when nothing more is to do.
    bool zoomIn(_CHARTVIEW& v, int count) const;
    bool zoomOut(_CHARTVIEW& v, int count) const;
    void drawZoomRect(platform::Dc& screen) const;

    // Data windows (datawindows.cpp).
    DrawDataDlg& dataDlg(std::unique_ptr<DrawDataDlg>& slot, const char16_t* key, const DrawKLine& pane);
    void toggleTickDataDlg();
    void toggleKLineDataDlg();
    void refreshDataDlgs(bool moving);
    void refreshKLine(bool moving);
    void refreshTick(bool moving);

    // The quote boards: the intensity bars and the distinct quote board (quoteboards.cpp). Each takes the call when its board
    // is the control's panel and returns true.
    bool createBoard();
    void destroyBoards();
    void closeBoardRegistrations();
    bool paintBoard(QPainter& p, const QRegion& region);
    bool boardWheel(int step, unsigned keys);
    bool boardKey(int vk);
    void boardMouseMove(QPoint at);
    bool boardDoubleClick(QPoint at);

    // Chart timers (charttimers.cpp).
    // The intraday chart has minutes and both current minutes are set.
    bool minutesLive() const;
    void stopChartTimer(platform::UINT_PTR id);
    void updatePriceCell();

    int32_t appType_ = kEmpty;
    std::unique_ptr<QuoteListEngine> quoteList_;
    std::unique_ptr<EasyQuoteEngine> easyQuote_;
    std::unique_ptr<DetailQuoteEngine> detailQuote_;
    int detailPages_ = -1; // the detail quote's page count at its last paint
    std::unique_ptr<KtSnatchPriceList> snatchPrice_;
    std::unique_ptr<OptSelHolder> optSel_;
    std::unique_ptr<ForExcQuoteEngine> forexQuote_;
    std::unique_ptr<ContestEngine> contest_;
    std::unique_ptr<IntensityEngine> intensity_;
    std::unique_ptr<DistinctQuoteEngine> distinctQuote_;
    ChartPanes charts_;
    platform::Dispatch* dataCentre_ = nullptr;
    quonda::QuoteAuxDriver quoteAuxA_, quoteAuxB_;
    quonda::SymbolAuxDriver symbolAux_;
    KtLangText texts_;
    std::unique_ptr<platform::Wnd> timers_;
    std::vector<int64_t> handles_;
    QPoint lastMouse_;
    bool cursorMoved_ = false;
    bool flashArmed_ = false;
    bool stale_ = true;
    // While a paint draws the quote list's queued rows: what they mark for the screen.
    bool painting_ = false;
    QRegion paintedRegion_;
    // Quote list rows held back until kListPaintGapMs after the last paint (paintListLater):
    // 4 ms takes a quote to the screen within about 8 ms at 250 updates a second of every row
    // of a full-screen list, for about a third of a core; each millisecond less costs about
    // a twentieth of a core more.
    static constexpr qint64 kListPaintGapMs = 4;
    void paintListLater(const QRegion& region);
    QRegion heldRegion_;
    QTimer listPaintTimer_;
    QElapsedTimer lastListPaint_;
    bool modified_ = false;
    QRect zoomRect_; // the drag zoom's rectangle on the screen
    bool tickCross_ = true; // the intraday cross shows (not while the left button is down)
    bool markBlink_ = false; // the intraday last-price dot is due to blink at the next paint
    std::unique_ptr<DrawDataDlg> tickDataDlg_, klineDataDlg_;
    bool firstShow_ = true;  // the K-line window has not been shown yet
    bool tickFollow_ = false; // the intraday data window follows the cursor
    QImage tickWindow_;      // the intraday window after live ticks; null: the base as painted
};

// Adds the chart control and its Aux classes to a class table.
void RegisterPlotrixClasses(platform::ClassTable& table);

} // namespace plotrix
