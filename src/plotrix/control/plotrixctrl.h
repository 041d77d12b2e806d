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

#include "plotrix/easyquote/easyquote_engine.h"
#include "plotrix/forexquote/forexquote_engine.h"
#include "plotrix/optsel/optselholder.h"
#include "plotrix/quotelist/quotelist_engine.h"
#include "plotrix/snatchprice/ktsnatchpricelist.h"

#include "basic/langtext.h"
#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/propexchange.h"
#include "platform/wnd.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace plotrix {

class CPlotrixCtrl : public QWidget, public platform::Dispatch {
public:
    static constexpr const char16_t* kClsid = u"{5CC98B75-F00A-42DA-95B7-C0D614A99420}";
    static constexpr const char16_t* kProgId = u"PLOTRIX.PlotrixCtrl.1";
    static constexpr const char16_t* kProgIdIndependent = u"PLOTRIX.PlotrixCtrl";

    // Application-type bits.
    static constexpr int32_t kEmpty = 0x1;
    static constexpr int32_t kQuoteList = 0x2;
    static constexpr int32_t kSnatchPrice = 0x1000000;
    static constexpr int32_t kOptSel = 0x2000000;
    static constexpr int32_t kEasyQuote = 0x10000000;
    static constexpr int32_t kForexQuote = 0x40000000;
    static constexpr int32_t kChartPanes = 0xFFFF8; // the seventeen chart-pane bits 0x8 to 0x80000

    // Timer ids.
    static constexpr platform::UINT_PTR kFlashTimer = 0xFF01;

    // Events (DISPIDs).
    enum Event : platform::DISPID {
        kSymbolChange = 1, kItemCheck = 2, kItemDbCheck = 3, kOnData = 4, kOnKeyDownData = 5,
        kOnLButtonDownData = 6, kOnDrawLineData = 7, kOnInterValBig = 8, kOnCommand = 9, kOnDDETrading = 10,
        kOnDrawItem = 11, kMouseDown = -605, kMouseMove = -606, kMouseUp = -607,
    };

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
    KtSnatchPriceList* snatchPrice() const { return snatchPrice_.get(); }
    OptSelHolder* optSel() const { return optSel_.get(); }
    ForExcQuoteEngine* forexQuote() const { return forexQuote_.get(); }
    // The host's data-centre window (its dispatch site), or null before SetQuoteOcxHandle.
    platform::Dispatch* dataCentre() const { return dataCentre_; }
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

    // Runs the timer `id` as its WM_TIMER would.
    void OnTimer(platform::UINT_PTR id);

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

private:
    void OnAppTypeChanged();
    void DestroyEngines();
    // Closes what the engines registered with the data centre.
    void CloseRegistrations();
    void createEasyQuote();
    void createSnatchPrice();
    void createForexQuote();
    // The forex panel's cursor for the point: "buy" over the buttons, a hand over the toggles.
    void setForexCursor(QPoint at);
    void bindMembers();
    // The selected row's symbol of the quote list, when it holds a registration.
    int64_t selectedListSymbol() const;
    void fireMouse(platform::DISPID id, QMouseEvent* e);

    int32_t appType_ = kEmpty;
    std::unique_ptr<QuoteListEngine> quoteList_;
    std::unique_ptr<EasyQuoteEngine> easyQuote_;
    std::unique_ptr<KtSnatchPriceList> snatchPrice_;
    std::unique_ptr<OptSelHolder> optSel_;
    std::unique_ptr<ForExcQuoteEngine> forexQuote_;
    platform::Dispatch* dataCentre_ = nullptr;
    std::unique_ptr<platform::Dispatch> quoteAuxA_, quoteAuxB_, symbolAux_;
    KtLangText texts_;
    std::unique_ptr<platform::Wnd> timers_;
    std::vector<int64_t> handles_;
    QPoint lastMouse_;
    bool cursorMoved_ = false;
    bool flashArmed_ = false;
    bool stale_ = true;
    bool modified_ = false;
};

// Adds the chart control and its Aux classes to a class table.
void RegisterPlotrixClasses(platform::ClassTable& table);

} // namespace plotrix
