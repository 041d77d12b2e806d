/*
 * Runs a widget that shows one panel or a set of chart panes, chosen by a bit mask. A new mask is
 * normalized, the old engines are destroyed and the selected ones are built; paint, mouse, wheel
 * and key events then go to whichever engine exists. Most panels draw into a bitmap that is
 * redrawn while stale_ is set, and paintEvent copies the exposed part. Updated rows of the quote
 * list take a slower path through paintListLater, which limits how often they reach the screen.
 * What the host should know leaves through the Fire methods.
 */
#include "plotrix/control/plotrixctrl.h"

#include "plotrix/control/buycursor.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/panes/drawforeg.h"

#include "platform/messagebox.h"
#include "platform/picture_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace plotrix {

using platform::Variant;

namespace {

// The single-panel bits in priority order: the first one set decides alone.
constexpr int32_t kPanelBits[] = {0x1, 0x2, 0x4, 0x4000000, 0x1000000, 0x2000000, 0x8000000, 0x10000000, 0x40000000,
                                  0x20000000};

// Qt gives wheel rotation in eighths of a degree, so 120 is 15 degrees, the usual notch of a mouse
// wheel.
constexpr int kWheelNotch = 120;

// The control's hidden window: its timers.
class TimerWindow : public platform::Wnd {
public:
    explicit TimerWindow(CPlotrixCtrl* ctrl) : ctrl_(ctrl) {}

protected:
    // For the drawing-line message lParam is the address of a block the sender owns, valid only
    // while the message is handled. It must therefore be sent and not posted.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg == platform::WM_TIMER)
            ctrl_->OnTimer(platform::UINT_PTR(wParam));
        else if (msg == CPlotrixCtrl::kDrawLineMessage && lParam != 0)
            ctrl_->OnDrawLineMessage(*reinterpret_cast<const DrawLineGeometry*>(lParam));
        return 0;
    }

private:
    CPlotrixCtrl* ctrl_;
};

// The chart's picture for those who draw over it between paints (the drawing lines' rubber
// bands): the price frame's (or the intraday chart's) memory image, which every paint copies
// from. A panel control has none. Redrawing it is the control's Invalidate.
class ChartPicture : public QObject, public platform::PictureWindow {
public:
    explicit ChartPicture(CPlotrixCtrl* ctrl) : QObject(ctrl), ctrl_(ctrl)
    {
        setObjectName(QLatin1String(platform::kPictureWindowName));
    }
    // The price frame comes first in the list, so its image wins when both charts have one.
    platform::Dc* pictureDc() override
    {
        ChartPanes& charts = ctrl_->charts();
        for (DrawKLine* master : {static_cast<DrawKLine*>(charts.foreg()), static_cast<DrawKLine*>(charts.tick())})
            if (master && master->m_MemDC)
                return &master->m_MemDC->dc();
        return nullptr;
    }
    void redrawPicture() override { ctrl_->Invalidate(); }

private:
    CPlotrixCtrl* ctrl_;
};

// The mouse-key flags of an event as the window messages carry them.
unsigned keyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    // Callers compare the whole value, so 0x8 means Ctrl with no button and no Shift. Left button
    // with Ctrl gives 0x1 | 0x8 = 0x9 and matches neither test.
    unsigned k = 0;
    if (buttons & Qt::LeftButton)
        k |= 0x1;
    if (buttons & Qt::RightButton)
        k |= 0x2;
    if (mods & Qt::ShiftModifier)
        k |= 0x4;
    if (mods & Qt::ControlModifier)
        k |= 0x8;
    if (buttons & Qt::MiddleButton)
        k |= 0x10;
    return k;
}

} // namespace

CPlotrixCtrl::CPlotrixCtrl(QWidget* parent) : QWidget(parent), timers_(std::make_unique<TimerWindow>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the panel's bitmap
    // The pointer is not kept: the control is the object's Qt parent and deletes it.
    new ChartPicture(this);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    listPaintTimer_.setSingleShot(true);
    connect(&listPaintTimer_, &QTimer::timeout, this, [this] {
        // The queued cells are asked for when the timer fires and not when it starts, so rows
        // queued during the wait are included.
        if (quoteList_)
            heldRegion_ += quoteList_->queuedCells();
        update(heldRegion_);
        heldRegion_ = QRegion();
    });
    for (uint16_t id : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(id);
    // The order of the texts matters: OnAppTypeChanged shows text 0 as the caption and text 1 as
    // the message, so the caption is added first for each language.
    for (uint16_t id : {1033, 2052, 1028, 3076})
        texts_.AddText(id, u"Plotrix ");
    texts_.AddText(1033, u"Invalid attribute set!");
    texts_.AddText(2052, u"属性设置无效！");
    texts_.AddText(1028, u"屬性設定無效！");
    texts_.AddText(3076, u"屬性設定無效！");
    quoteAuxA_.create(quonda::QuoteAuxDriver::kClsid);
    quoteAuxB_.create(quonda::QuoteAuxDriver::kClsid);
    symbolAux_.create(quonda::SymbolAuxDriver::kClsid);
    bindMembers();
}

CPlotrixCtrl::~CPlotrixCtrl()
{
    // The data windows go before the charts, because the intraday one keeps a pointer into its
    // pane (m_TickAux).
    tickDataDlg_.reset();
    klineDataDlg_.reset();
    // With the timer window gone, no tick can reach OnTimer while the engines are taken down.
    timers_.reset();
    // The registration numbers are kept in the engines, so they are closed while the engines still
    // exist.
    CloseRegistrations();
    DestroyEngines();
}

void CPlotrixCtrl::bindMembers()
{
    addProperty(plotrixctrl::kAppType, [this] { return Variant(appType_); },
                [this](const Variant& v) {
                    bool ok = false;
                    const int32_t value = int32_t(v.toInt64(&ok));
                    if (ok)
                        PutAppType(value);
                    // False tells the dispatcher that the value was not a number; the panel stays
                    // as it was.
                    return ok;
                });
    bindMethod(plotrixctrl::kGetAppType, &CPlotrixCtrl::GetAppType);
    bindMethod(plotrixctrl::kSetAppType, &CPlotrixCtrl::SetAppType);
    bindMethod(plotrixctrl::kSendCommand, &CPlotrixCtrl::SendCommand);
    bindMethod(plotrixctrl::kGetHandle, &CPlotrixCtrl::GetHandle);
    bindMethod(plotrixctrl::kSetQuoteOcxHandle, &CPlotrixCtrl::SetQuoteOcxHandle);
    // These two calls are accepted with their argument counts and do nothing, so a host that makes
    // them gets an empty answer and not a failure.
    addMethod(plotrixctrl::kTickChange, 2, [](platform::Args) { return Variant(); });
    addMethod(plotrixctrl::kSetQuoteOcx, 1, [](platform::Args) { return Variant(); });
    bindMethod(plotrixctrl::kAddHandle, &CPlotrixCtrl::AddHandle);
    bindMethod(plotrixctrl::kDeleteHandle, &CPlotrixCtrl::DeleteHandle);
    bindMethod(plotrixctrl::kGetBkColor, &CPlotrixCtrl::GetBkColor);
    bindMethod(plotrixctrl::kRefresh, &CPlotrixCtrl::Invalidate);
    // DISPID 13 (SetWnQuoteHandle) is declared in the type library only: calls fail as unknown.
    addEvent(plotrixctrl::event::kSymbolChange);
    addEvent(plotrixctrl::event::kItemCheck);
    addEvent(plotrixctrl::event::kItemDbCheck);
    addEvent(plotrixctrl::event::kMouseDown);
    addEvent(plotrixctrl::event::kMouseUp);
    addEvent(plotrixctrl::event::kOnData);
    addEvent(plotrixctrl::event::kMouseMove);
    addEvent(plotrixctrl::event::kOnKeyDownData);
    addEvent(plotrixctrl::event::kOnLButtonDownData);
    addEvent(plotrixctrl::event::kOnDrawLineData);
    addEvent(plotrixctrl::event::kOnInterValBig);
    addEvent(plotrixctrl::event::kOnCommand);
    addEvent(plotrixctrl::event::kOnDDETrading);
    addEvent(plotrixctrl::event::kOnDrawItem);
    addEvent(plotrixctrl::event::kKeyDown);
}

// Reduces a mask to what the control can show. One panel bit excludes everything else: 0x6 holds
// 0x2 and 0x4, and 0x2 comes first in kPanelBits, so the result is 0x2. Without a panel bit, the
// chart pane bits are kept together. With neither, the result is 0 and the answer false. The mask
// is passed by value, so a caller may give the same variable for both arguments.
bool CPlotrixCtrl::NormalizeAppType(int32_t mask, int32_t& result)
{
    for (int32_t bit : kPanelBits)
        if (mask & bit) {
            result = bit;
            return true;
        }
    result = mask & kChartPanes;
    return result != 0;
}

// Stores the mask as it came and leaves the normalizing to OnAppTypeChanged, so a mask with no
// usable bit ends as kEmpty with an error box.
void CPlotrixCtrl::PutAppType(int32_t value)
{
    appType_ = value;
    OnAppTypeChanged();
}

void CPlotrixCtrl::SetAppType(int32_t value)
{
    if (NormalizeAppType(value, appType_))
        OnAppTypeChanged();
}

void CPlotrixCtrl::OnAppTypeChanged()
{
    if (!NormalizeAppType(appType_, appType_)) {
        appType_ = kEmpty;
        platform::messageBox(this, texts_.GetText(1), texts_.GetText(0), platform::MB_OK | platform::MB_ICONERROR);
    } else {
        // There is no test for an unchanged type: setting the same one again rebuilds the panel
        // from nothing.
        DestroyEngines();
        if (appType_ == kQuoteList) {
            quoteList_ = std::make_unique<QuoteListEngine>();
            quoteList_->setPixelRatio(devicePixelRatioF());
            quoteList_->setPalette(palette());
            quoteList_->show = [this](const QRect& r) {
                // During paintEvent the rows drawn are collected and not passed to update(), so
                // that paintEvent can schedule only what lies outside the region it is painting.
                if (painting_)
                    paintedRegion_ += r;
                else
                    update(r);
            };
            // The empty region only starts the wait; the timer's handler adds the cells of the
            // queued rows.
            quoteList_->rowsQueued = [this] { paintListLater(QRegion()); };
        } else if (appType_ == kDetailQuote) {
            createDetailQuote();
        } else if (appType_ == kEasyQuote) {
            createEasyQuote();
        } else if (appType_ == kSnatchPrice) {
            createSnatchPrice();
        } else if (appType_ == kOptSel) {
            optSel_ = std::make_unique<OptSelHolder>(this);
            optSel_->list().symbolChange = [this](int64_t hInfo) { FireSymbolChange(hInfo, true); };
        } else if (appType_ == kForexQuote) {
            createForexQuote();
        } else if (appType_ == kContest) {
            contest_ = std::make_unique<ContestEngine>();
        } else {
            // Masks made only of chart panes also come here, before charts_.Create builds their
            // panes.
            createBoard();
        }
        // The other panels are built by their own engines, which this control does not carry
        // yet: their bits are kept and select nothing to draw.
        charts_.Create(appType_);
    }
    Invalidate();
    const RectL client = RectL::of(rect());
    if (appType_ & ChartPanes::Foreg)
        charts_.LayoutPanes(client);
    if (appType_ & ChartPanes::Tick)
        charts_.LayoutPanes(client);
    modified_ = true;
}

void CPlotrixCtrl::DoPropExchange(platform::PropExchange& px)
{
    int32_t value = appType_;
    px.exchange(QStringLiteral("m_AppType"), value, kEmpty);
    if (px.isLoading())
        PutAppType(value);
    // Cleared last, because loading goes through OnAppTypeChanged, which sets it.
    modified_ = false;
}

void CPlotrixCtrl::createEasyQuote()
{
    easyQuote_ = std::make_unique<EasyQuoteEngine>();
    easyQuote_->setPixelRatio(devicePixelRatioF());
    easyQuote_->setPalette(palette());
    easyQuote_->setClient(rect());
    easyQuote_->show = [this](const QRect& r) { update(r); };
    // The engine hands over a symbol handle and not a registration, hence the true:
    // FireItemCheckEx passes it on without a lookup.
    easyQuote_->itemCheck = [this](int64_t hInfo, double price, uint16_t field) {
        FireItemCheckEx(hInfo, field, true, price, plotrixctrl::event::kItemCheck);
    };
}

void CPlotrixCtrl::createSnatchPrice()
{
    snatchPrice_ = std::make_unique<KtSnatchPriceList>(this);
    snatchPrice_->setGeometry(rect());
    // The ladder sends its quantity where other panels send a symbol handle. Passing true keeps
    // FireItemCheckEx from treating that quantity as a registration.
    snatchPrice_->itemCheck = [this](int64_t quantity, double price, uint16_t code) {
        FireItemCheckEx(quantity, code, true, price, plotrixctrl::event::kItemCheck);
    };
    snatchPrice_->show();
}

void CPlotrixCtrl::createForexQuote()
{
    forexQuote_ = std::make_unique<ForExcQuoteEngine>();
    forexQuote_->setPixelRatio(devicePixelRatioF());
    forexQuote_->setClient(rect());
    forexQuote_->show = [this](const QRect& r) { update(r); };
}

void CPlotrixCtrl::setForexCursor(QPoint at)
{
    // The last argument is false here and true in mousePressEvent; moving the pointer uses only
    // the answer, to choose the cursor.
    switch (forexQuote_->HitTest(at.x(), at.y(), 0, false)) {
    case ForExcQuoteEngine::kSellHit:
    case ForExcQuoteEngine::kBuyHit: setCursor(BuyCursor()); break;
    case ForExcQuoteEngine::kTrailingStopHit:
    case ForExcQuoteEngine::kLot100KHit:
    case ForExcQuoteEngine::kLot1MHit: setCursor(Qt::PointingHandCursor); break;
    default: unsetCursor(); break;
    }
}

void CPlotrixCtrl::DestroyEngines()
{
    quoteList_.reset();
    detailQuote_.reset();
    snatchPrice_.reset();
    optSel_.reset();
    contest_.reset();
    easyQuote_.reset();
    forexQuote_.reset();
    destroyBoards();
    charts_.Destroy();
    // The bar copy belongs to the charts just destroyed. If it were kept, SendDrawLineData would
    // combine old bars with the geometry of the next chart.
    m_BarCopy.clear();
}

void CPlotrixCtrl::CloseRegistrations()
{
    // Registrations are closed through the data centre, so before SetQuoteOcxHandle has been given
    // one there is nothing to do.
    if (dataCentre_ == nullptr)
        return;
    const quonda::RegistrationCalls calls = registrations();
    if (snatchPrice_) {
        calls.CloseSymbol(snatchPrice_->registration, quonda::kBothQuoteKinds);
        // Zeroed so that the number is not used again after it is closed.
        snatchPrice_->registration = 0;
    }
    if (contest_) {
        calls.CloseHistoryData(contest_->m_hRegTick);
        contest_->m_hRegTick = 0;
    }
    // The engine holds several registrations and calls back for each. The callback refers to the
    // local calls object, so it must not be used after RemoveAll returns.
    if (easyQuote_)
        easyQuote_->RemoveAll([&calls](int64_t reg) { calls.CloseSymbol(reg, quonda::kMainQuoteKind); });
    closeBoardRegistrations();
    closeDetailRegistrations();
    charts_.CloseRegistrations(calls);
}

// The quote list is addressed by its exact type, and other types look for a chart pane. The answer
// is 0 whether or not a receiver was found, so a host cannot tell from it that a command was
// dropped.
int16_t CPlotrixCtrl::SendCommand(int32_t type, int32_t cmd, int64_t in, int64_t out)
{
    if (type == kQuoteList && quoteList_)
        quoteList_->DoCommand(cmd, in, out);
    else if (DrawKLine* pane = charts_.pane(type))
        pane->DoCommand(uint32_t(cmd), in, out);
    return 0;
}

void CPlotrixCtrl::SetQuoteOcxHandle(int64_t dataCentreWindow)
{
    // Despite the parameter's name, the value is used as the address of a Dispatch object. Only
    // the pointer is kept, and dataCentreHandle() reads through it later, for instance when a
    // PanelAux attaches, so the object has to live that long.
    dataCentre_ = reinterpret_cast<platform::Dispatch*>(static_cast<intptr_t>(dataCentreWindow));
    // The readers are not given that address but the handle the data centre itself reports.
    const int64_t handle = dataCentreHandle();
    quoteAuxA_.put_OcxHandle(handle);
    quoteAuxB_.put_OcxHandle(handle);
    symbolAux_.put_OcxHandle(handle);
}

int64_t CPlotrixCtrl::dataCentreHandle() const
{
    return quonda::QuoteCtrlGetHandle(dataCentre_);
}

void CPlotrixCtrl::AddHandle(int64_t handle)
{
    // Only an intraday price pane takes a reference symbol.
    if (charts_.AddReference())
        handles_.push_back(handle);
}

void CPlotrixCtrl::DeleteHandle(int64_t handle)
{
    // The list keeps its entries: each one equal to the handle drops the reference pane.
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
        if (*it == handle)
            charts_.DeleteReference();
}

uint32_t CPlotrixCtrl::GetBkColor() const
{
    return charts_.GetBkColor(appType_);
}

void CPlotrixCtrl::SendDrawLineData(const RectL* clip)
{
    const std::optional<DrawLineGeometry> geometry = charts_.Geometry(clip, m_BarCopy);
    // The charts have nothing to describe, so no event goes to the host.
    if (!geometry)
        return;
    // The host gets a block of its own for the length of the event.
    const auto block = std::make_unique<DrawLineGeometry>(*geometry);
    // sendMessage returns after the window has handled the message, so the block is still alive
    // while OnDrawLineMessage fires the event. A posted message would arrive after the block was
    // freed.
    timers_->sendMessage(kDrawLineMessage, 0, platform::LPARAM(reinterpret_cast<intptr_t>(block.get())));
}

// Passes the block's address as an integer, followed by copies of some of its fields. The address
// is good only until the event returns; a host that needs the block longer has to copy it.
void CPlotrixCtrl::OnDrawLineMessage(const DrawLineGeometry& block)
{
    fireEvent(plotrixctrl::event::kOnDrawLineData,
              {Variant(uint64_t(reinterpret_cast<uintptr_t>(&block))), Variant(block.Max), Variant(block.Min),
               Variant(block.BarWidth), Variant(uint32_t(block.StartIndex)), Variant(block.Bars),
               Variant(uint32_t(block.Count))});
}

void CPlotrixCtrl::Invalidate()
{
    // update() alone would copy the old bitmap again; the flag is what makes paintEvent draw the
    // panel anew.
    stale_ = true;
    update();
}

void CPlotrixCtrl::StartFlashTimer()
{
    // A running timer keeps its deadline. If rows flash at 0 ms and 600 ms, both end at about 1000
    // ms; restarting for every quote would put the end off for as long as quotes keep coming.
    if (flashArmed_)
        return;
    flashArmed_ = true;
    timers_->setTimer(kFlashTimer, 1000);
}

void CPlotrixCtrl::OnTimer(platform::UINT_PTR id)
{
    if (id == kMinuteTimer)
        RollMinutes();
    else if (id == kBarTimer)
        AddEmptyMinuteBars(false);
    if (id != kFlashTimer)
        return;
    // The timer would repeat, so it is stopped to make it fire once. The flag is cleared before
    // the engine is called, so that StartFlashTimer can arm it again from there on.
    timers_->killTimer(kFlashTimer);
    flashArmed_ = false;
    if (quoteList_)
        quoteList_->EndFlash(true);
    else if (forexQuote_)
        forexQuote_->ClearTicks(true);
}

void CPlotrixCtrl::FireSymbolChange(int64_t handle, bool isSymbol)
{
    // The handle is then a registration and is exchanged for the symbol it stands for, as the
    // event carries symbols only. A zero registration or a missing reader fires nothing.
    if (!isSymbol) {
        if (handle == 0 || !quoteAuxB_)
            return;
        handle = quonda::RegistrationFields(quoteAuxB_, handle).commodity();
    }
    fireEvent(plotrixctrl::event::kSymbolChange, {Variant(handle), Variant(int32_t(1))});
}

// Fires a cell event with the symbol, price and field code. With isSymbol false the handle is a
// registration and is looked up first, and the event ID is passed on unchecked. With isSymbol true
// the handle goes out as it is, but only for the click and double-click events.
void CPlotrixCtrl::FireItemCheckEx(int64_t handle, uint16_t symId, bool isSymbol, double price, platform::DISPID event)
{
    if (!isSymbol) {
        if (handle == 0 || !quoteAuxB_)
            return;
        handle = quonda::RegistrationFields(quoteAuxB_, handle).commodity();
    } else if (event != plotrixctrl::event::kItemCheck && event != plotrixctrl::event::kItemDbCheck) {
        return;
    }
    fireEvent(event, {Variant(handle), Variant(price), Variant(symId)});
}

// The detail panel uses type 0 to report the current page and type 1 to report the number of
// pages.
void CPlotrixCtrl::FireOnCommand(uint32_t sType, uint64_t data)
{
    fireEvent(plotrixctrl::event::kOnCommand, {Variant(uint32_t(0)), Variant(sType), Variant(data), Variant(uint16_t(0))});
}

void CPlotrixCtrl::FireDDETrading(uint64_t hInfo, uint16_t exch, const std::u16string& side, const std::u16string& type,
                                  const std::u16string& price, int32_t size, int32_t* answer)
{
    // The last argument refers to the caller's variable, so the host can write its answer there
    // during the event; answer must stay valid until fireEvent returns.
    fireEvent(plotrixctrl::event::kOnDDETrading, {Variant(hInfo), Variant(exch), Variant(side), Variant(type),
                                                  Variant(price), Variant(size), Variant::byRef(answer)});
}

void CPlotrixCtrl::FireDrawItem(const DrawItemInfo& info, int32_t classType)
{
    fireEvent(plotrixctrl::event::kOnDrawItem, {Variant(int64_t(reinterpret_cast<intptr_t>(&info))), Variant(classType)});
}

void CPlotrixCtrl::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (appType_ == kEmpty) {
        // The widget is marked opaque, so Qt does not clear it first: each branch here has to
        // cover the exposed region itself.
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    if (charts_.any()) {
        paintCharts(p, e->region());
        return;
    }
    if (paintBoard(p, e->region()))
        return;
    if (optSel_) { // the header rows; the list below paints itself
        optSel_->Paint(p);
        return;
    }
    if (forexQuote_) {
        if (stale_ || forexQuote_->bitmap().isNull()) {
            // Cleared before the drawing, so that an Invalidate made while drawing is kept for the
            // next paint.
            stale_ = false;
            forexQuote_->setClient(rect());
            forexQuote_->DrawParts(0, false);
        }
        for (const QRect& r : e->region())
            forexQuote_->copyTo(p, r);
        return;
    }
    if (contest_) { // small enough to draw whole on every paint
        contest_->setSize(size());
        contest_->Paint();
        p.drawImage(QPoint(0, 0), contest_->bitmap());
        return;
    }
    if (detailQuote_) {
        paintDetailQuote(p, e->region());
        return;
    }
    if (easyQuote_) {
        if (stale_ || easyQuote_->bitmap().isNull()) {
            stale_ = false;
            easyQuote_->setClient(rect());
            easyQuote_->LayOut(false);
        }
        for (const QRect& r : e->region())
            easyQuote_->copyTo(p, r);
        return;
    }
    if (!quoteList_) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    // Comparing the panel with the control's rectangle also catches a list that was laid out for
    // another size, even if nothing marked it stale.
    if (stale_ || quoteList_->panel() != rect()) {
        stale_ = false;
        const QRect r = rect();
        quoteList_->Paint(&r, false);
    }
    if (quoteList_->hasQueuedRows()) {
        // The updated rows were marked when their quotes came; what they draw beyond this
        // paint's region (rows held back, a relayout after a wider value) goes out with the
        // next paint.
        painting_ = true;
        // While painting_ is set, the list's show callback gathers the drawn rectangles in
        // paintedRegion_. Calling update() from there would repaint even the cells this paint is
        // about to copy.
        quoteList_->DrawQueuedRows();
        painting_ = false;
        const QRegion beyond = paintedRegion_ - e->region();
        paintedRegion_ = QRegion();
        if (!beyond.isEmpty())
            paintListLater(beyond);
    }
    // Every paint of the list restarts the gap, including one caused by a resize or by uncovering
    // the window.
    lastListPaint_.start();
    for (const QRect& r : e->region())
        quoteList_->copyTo(p, r);
}

void CPlotrixCtrl::paintListLater(const QRegion& region)
{
    // Updated rows go to the screen at most once per kListPaintGapMs: a row that takes a quote
    // every few milliseconds is drawn once for several of them, and a quote that comes after
    // a quiet spell is painted as soon as the batch it came in is taken in (a timer of 0 ms
    // fires when the event loop turns). Only then are the queued rows' cells marked, once,
    // whatever number of updates they took.
    heldRegion_ += region;
    // A running timer is not restarted, so a steady stream of quotes cannot push the paint back;
    // the region added above goes out when it fires.
    if (listPaintTimer_.isActive())
        return;
    // Before the first paint the clock is not valid, and the full gap is assumed to have passed,
    // which gives a wait of 0. After a paint 10 ms ago the wait is the gap less 10 ms, and the
    // lower bound of 0 covers longer pauses.
    const qint64 since = lastListPaint_.isValid() ? lastListPaint_.elapsed() : kListPaintGapMs;
    listPaintTimer_.start(int(std::max<qint64>(0, kListPaintGapMs - since)));
}

void CPlotrixCtrl::resizeEvent(QResizeEvent*)
{
    // No update() is needed, as Qt follows a resize with a paint.
    stale_ = true;
    if (snatchPrice_) // the ladder fills the control
        snatchPrice_->setGeometry(rect());
    if (optSel_)
        optSel_->Place(size());
}

void CPlotrixCtrl::changeEvent(QEvent* e)
{
    // A palette or screen change redraws the panel in the new colours or pixel ratio.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ScreenChangeInternal) {
        if (quoteList_) {
            quoteList_->setPalette(palette());
            quoteList_->setPixelRatio(devicePixelRatioF());
        }
        if (easyQuote_) {
            easyQuote_->setPalette(palette());
            easyQuote_->setPixelRatio(devicePixelRatioF());
        }
        if (detailQuote_) {
            detailQuote_->setPalette(palette());
            detailQuote_->setPixelRatio(devicePixelRatioF());
        }
        if (forexQuote_)
            forexQuote_->setPixelRatio(devicePixelRatioF());
        // The bitmaps still hold the old colours and resolution, so copying them again would not
        // be enough.
        Invalidate();
    }
    QWidget::changeEvent(e);
}

void CPlotrixCtrl::fireMouse(platform::DISPID id, QMouseEvent* e)
{
    // The event numbers buttons 1, 2 and 4 and, further down, Shift, Ctrl and Alt 1, 2 and 4.
    // These are not the values of keyFlags, where Shift is 0x4 and Ctrl 0x8.
    int16_t button = 0;
    if (e->button() == Qt::LeftButton)
        button = 1;
    else if (e->button() == Qt::RightButton)
        button = 2;
    else if (e->button() == Qt::MiddleButton)
        button = 4;
    // Qt names no single button for a move, so the held ones are sent. The mask 0x13 keeps the
    // left, right and middle bits of keyFlags: left and middle together give 0x11.
    if (id == plotrixctrl::event::kMouseMove)
        button = int16_t(keyFlags(e->buttons(), {}) & 0x13);
    int16_t shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (e->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPoint pos = e->position().toPoint();
    fireEvent(id, {Variant(button), Variant(shift), Variant(int32_t(pos.x())), Variant(int32_t(pos.y()))});
}

int64_t CPlotrixCtrl::selectedListSymbol() const
{
    const _SYMLISTA* s = quoteList_ ? quoteList_->SelectedSymbol() : nullptr;
    // 0 stands for no usable selection: no list, no selected row, or a symbol for which the list
    // gives -1 as its registration. Callers test for 0 before they fire.
    if (s == nullptr || quoteList_->RegistrationOf(s->hInfo) == -1)
        return 0;
    return s->hInfo;
}

void CPlotrixCtrl::mouseMoveEvent(QMouseEvent* e)
{
    fireMouse(plotrixctrl::event::kMouseMove, e);
    const QPoint at = e->position().toPoint();
    TrackCursor(keyFlags(e->buttons(), e->modifiers()), at.x(), at.y());
    if (forexQuote_)
        setForexCursor(at);
    boardMouseMove(at);
    // The list is told 1 only when the left button is held alone; with Ctrl or another button as
    // well, it gets 0 like a plain move.
    if (quoteList_)
        quoteList_->MouseAt(at.x(), at.y(), keyFlags(e->buttons(), e->modifiers()) == 1 ? 1 : 0, true);
    if (detailQuote_)
        detailQuote_->OnMouse(at.x(), at.y(), 0, true);
}

void CPlotrixCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && detailQuote_)
        detailClick(e->position().toPoint(), keyFlags(e->buttons(), e->modifiers()), false);
    if (e->button() == Qt::LeftButton && easyQuote_) {
        const QPoint pos = e->position().toPoint();
        easyQuote_->Click(pos.x(), pos.y());
    }
    if (e->button() == Qt::LeftButton && forexQuote_) {
        const QPoint pos = e->position().toPoint();
        forexQuote_->HitTest(pos.x(), pos.y(), keyFlags(e->buttons(), e->modifiers()), true);
    }
    if (e->button() == Qt::LeftButton && quoteList_) {
        const QPoint pos = e->position().toPoint();
        quoteList_->MouseAt(pos.x(), pos.y(), keyFlags(e->buttons(), e->modifiers()), true);
    }
    if (e->button() == Qt::LeftButton)
        chartButtonDown(e->position().toPoint());
    // The host hears of the press after the panels have acted on it, so its handler finds their
    // new state.
    fireMouse(plotrixctrl::event::kMouseDown, e);
}

void CPlotrixCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        chartButtonUp(e->position().toPoint());
    fireMouse(plotrixctrl::event::kMouseUp, e);
    // The list is tested after the event, because a host may change the panel type in its handler.
    if (e->button() != Qt::LeftButton || !quoteList_)
        return;
    const int64_t symbol = selectedListSymbol();
    if (symbol == 0)
        return;
    FireSymbolChange(symbol, true);
    const QPoint pos = e->position().toPoint();
    // Tested again for the same reason: the symbol change has just run the host's code, which may
    // have replaced the list.
    const _QUOTEDATAN_S* hot = quoteList_ ? quoteList_->HotCell() : nullptr;
    // The click event needs a price cell and a pointer over the data cells; elsewhere the release
    // still reports the symbol.
    if (hot != nullptr && hot->kind == kPriceCell && quoteList_->IsOnDataCell(pos.x(), pos.y()))
        FireItemCheckEx(symbol, uint16_t(hot->nFieldID), true, hot->value.price, plotrixctrl::event::kItemCheck);
}

void CPlotrixCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A board that takes the double click ends the handling here.
    if (e->button() == Qt::LeftButton && boardDoubleClick(e->position().toPoint()))
        return;
    if (e->button() == Qt::LeftButton && detailQuote_)
        detailClick(e->position().toPoint(), keyFlags(e->buttons(), e->modifiers()), true);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    if (charts_.any())
        OnLButtonDblClk(pos.x(), pos.y());
    if (!quoteList_)
        return;
    const _QUOTEDATAN_S* hot = quoteList_->HotCell();
    // No symbol change is fired here, as Qt delivers the first click's press and release before
    // the double click and mouseReleaseEvent has dealt with that.
    const int64_t symbol = selectedListSymbol();
    if (symbol != 0 && hot != nullptr && hot->kind == kPriceCell && quoteList_->IsOnDataCell(pos.x(), pos.y()))
        FireItemCheckEx(symbol, uint16_t(hot->nFieldID), true, hot->value.price, plotrixctrl::event::kItemDbCheck);
}

void CPlotrixCtrl::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    // Smaller movements are dropped and not added up, and a larger one still counts as one step:
    // 60 does nothing, while 120 and 240 both give 1.
    if (delta < kWheelNotch && delta > -kWheelNotch)
        return;
    const int step = delta >= kWheelNotch ? 1 : -1;
    const unsigned keys = keyFlags(e->buttons(), e->modifiers());
    // The detail panel and the boards can use up the wheel and end the handling, so their order
    // matters; the easy quote panel lets it go on.
    if (detailQuote_ && detailWheel(step, keys))
        return;
    if (easyQuote_ && keys == 0)
        easyQuote_->SetFirst(easyQuote_->first() + step, true);
    if (boardWheel(step, keys))
        return;
    chartWheel(step, keys);
    if (!quoteList_)
        return;
    if (keys == 0x8) {
        quoteList_->ZoomFonts(step);
        quoteList_->Paint(nullptr, true);
    } else if (keys == 0) {
        // Wheel up is step 1 and moves the selection up: from row 5 to row 4. The row is read back
        // afterwards, since the list may refuse to move, and then no symbol change is fired.
        const int before = quoteList_->selectedRow();
        quoteList_->SelectRow(before - step, true);
        if (quoteList_->selectedRow() != before)
            if (const int64_t symbol = selectedListSymbol(); symbol != 0)
                FireSymbolChange(symbol, true);
    }
}

void CPlotrixCtrl::keyPressEvent(QKeyEvent* e)
{
    int vk = 0;
    bool paging = true; // a paging or arrow key, which the panels act on
    switch (e->key()) {
    case Qt::Key_PageUp: vk = kVkPrior; break;
    case Qt::Key_PageDown: vk = kVkNext; break;
    case Qt::Key_Left: vk = kVkLeft; break;
    case Qt::Key_Up: vk = kVkUp; break;
    case Qt::Key_Right: vk = kVkRight; break;
    case Qt::Key_Down: vk = kVkDown; break;
    default:
        // Letters and digits carry the same codes; a chart reports them to its host.
        paging = false;
        // From 0 (0x30) to Z (0x5A), Qt's key codes for digits and letters equal the Windows
        // virtual-key codes. A key outside this range keeps the code 0.
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_Z)
            vk = e->key();
        break;
    }
    // Paging and arrow keys go on for every panel, other keys only for K-line charts and
    // sub-charts. A key held down is reported with a repeat count of 2, a first press with 1.
    if (paging || (appType_ & (ChartPanes::KLine | ChartPanes::SubChart)))
        OnKeyDown(vk, e->isAutoRepeat() ? 2 : 1, 0);
    // The base class leaves the key unaccepted, so a parent widget can still use it, even after a
    // chart has reported it.
    if (!paging)
        QWidget::keyPressEvent(e);
}

} // namespace plotrix
