#pragma once
// NineCheckPanel: what the grid order window's panels share. A panel is a left column with a
// big buy and a big sell button and, to their right, labelled rows painted as bands in the
// colour of the active side; the send and clear buttons sit under the rows. Every control is
// placed on a grid of 24 columns and 18 rows: its rule (a, b, c, d) gives its cell edges, and
// one size step s moves the edges by (a s, b s, c s, d s) pixels, so the same table lays the
// panel out and sizes it.
//
// The panel keeps its account copies, the quantity range of Order\PreSet, the focus frame, the
// keyboard-hook target while a field has the focus, and the login gate of the connect frame.
// The securities and futures panels add their own controls, rows and send path.

#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/grid/grid_ids.h"
#include "ordaxis/core/order_ticket.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;

namespace basic {
class WnButton;
}
namespace platform {
class MsgWnd;
}

namespace ordaxis {
class COrdaxisCtrl;
class MarginRequest;
class MarginTrial;
}

namespace ordaxis::grid {

class COkCodeDlg;

// A price as the commodity writes it: SymbolAux is pointed at the commodity; Decp 10 gives a
// decimal price with its DeciamlPoint decimals, any other Decp a fraction of that denominator
// with FmtDeciamlPoint numerator decimals.
// The pixel size of a font whose cell (ascent and descent) is cellHeight pixels high.
int FontPixels(int cellHeight);

QString FormatPriceOf(const quonda::SymbolAuxDriver& symbolAux, std::int64_t hInfo, double price);

// The cell rule of a control: its left, top, right and bottom on the 24 x 18 grid.
struct CellRule {
    int id;
    int a, b, c, d;
};

// The quantity range of a panel.
struct LotRange {
    std::int32_t min = 1, max = 100;
};

class NineCheckPanel : public QWidget, public OrderSentListener {
public:
    static constexpr int kWidth = 450, kHeight = 300, kColumns = 24, kRows = 18;

    NineCheckPanel(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent);
    ~NineCheckPanel() override;

    platform::HWND messageWindow() const;
    COrdaxisCtrl& control() const { return control_; }

    // Controls by id.
    QWidget* item(int id) const;
    QLineEdit* edit(int id) const;
    QComboBox* combo(int id) const;
    QLabel* label(int id) const;
    basic::WnButton* button(int id) const;
    bool IsChecked(int id) const;
    void CheckButton(int id, bool checked);
    QString itemText(int id) const;
    void setItemText(int id, const QString& text);
    void showItem(int id, bool show);
    void enableItem(int id, bool enable);

    // The commodity the container put in (leg 2 for spreads).
    tagGRIDSYMBOL symbol;
    // 1 while leg 1's commodity is chosen or typed, 0 for leg 2.
    int legFlag = 1;
    // The commodity edit selects its whole text on focus while this is set; the container
    // clears it while it puts a text into the edit.
    bool selectAll = true;

    // The side: the same as pressing 247 (buy) or 248 (sell).
    virtual void OnBuySide();
    virtual void OnSellSide();
    // The account change: an account query of its kind and the chosen account on the bus.
    void OnAccountChange();
    // Clears fields after a send, as Order\PreSet says.
    virtual void ApplyPreSetAfterSend() = 0;
    // One size step of the panel's children, font and radio boxes.
    virtual void ResizeStep(int step);

    // The trial button: asks the margin gateway what the order entered would cost. The button
    // waits (disabled) for the answer, at most kTrialTimeoutMs.
    void OnMarginQuery();
    static constexpr int kTrialTimeoutMs = 5000;

    // The last price of the commodity into the price field: the registration of an earlier
    // press is closed first; a price that is not a number is not written.
    void TakeLastPrice();
    // The quantity range (read from Order\PreSet) and the quantity buttons.
    const LotRange& lotRange() const { return range_; }
    void ReadLotRange();
    void OnUnitsUp() { StepUnits(true); }
    void OnUnitsDown() { StepUnits(false); }
    // Up: empty or below the minimum gives the minimum, then one more up to the maximum.
    // Down: empty or below the minimum gives the minimum, above the maximum the maximum, else one less.
    void StepUnits(bool up);

    // The accounts listed (copies of the control's records, in the combo's order).
    const tagSETACCOUNTEVENT* selectedAccount() const;
    void FillAccounts();

    // Index of the field with the focus frame: 0 commodity, 1 quantity, 2 price, 3 send.
    int focusIndex() const { return focusIndex_; }
    QRect focusFrame() const { return focusRect_; }
    // The font's cell height (what a size step changes).
    int fontHeight() const { return fontHeight_; }
    // The width the panel's rows take: the template's at the size steps applied, or more where
    // captions widened a row.
    int naturalWidth() const { return naturalWidth_; }

    // The colour of band k with the side that is checked (invalid: no band is painted).
    virtual QColor BandColor(int k) const;
    // The pixel rectangle of band k (empty when a border control is missing).
    QRect BandRect(int k) const;

protected:
    // What a panel says about itself.
    virtual std::span<const CellRule> cellRules() const = 0;
    virtual int bandCount() const = 0;
    virtual std::string_view accountKinds() const = 0;
    virtual QString accountPrefix(char kind) const = 0;
    virtual LotRange readRange() const = 0;
    virtual void onCommand(int id, int notify);
    virtual void onBus(const platform::BusEvent& record);
    // The connect frame logged the panel in.
    virtual void onLoggedIn();
    // Fields that draw the focus frame, in focus-index order.
    virtual std::span<const int> frameFields() const;
    // Fields that take the keyboard hook (besides the framed ones).
    virtual std::span<const int> hookFields() const;

    // Builders: the control is placed by its cell rule.
    QLabel* addLabel(int id, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    basic::WnButton* addPush(int id, const QString& text, int bitmap);
    basic::WnButton* addRadio(int id, const QString& text, bool groupStart, QColor color = QColor());
    QLineEdit* addEdit(int id);
    QComboBox* addCombo(int id);
    // The rows every panel has: the status line and the big side buttons, the side radios,
    // the commodity (code, list button, name), the units with their buttons, the login text.
    void addSideButtons();
    void addSideRadios();
    void addCommodityRow(int nameId);
    void addUnitsRow(const char16_t* traditional, const char16_t* simplified);
    void addLoginText();
    // The rows of the futures and options panels: the account with the trade type and its single
    // radio; the position kinds (auto, open, close); the price with its time in force (an empty
    // list) and the bid/ask, last, market and range buttons.
    void addFuturesAccountRows();
    void addPositionRadios();
    void addPriceRows();
    // The trial button with its caption and the result field beside it.
    void addTrialRow(const QString& caption);
    // The trial query of the order entered; false when the panel asks nothing.
    virtual bool buildMarginRequest(MarginRequest&) { return false; }
    // The captions of the trial button after a premium or a margin answer.
    virtual QString trialCaption(bool premium) const;
    // Units typed as no whole number ("1.5", "-3", "1e2"): refused whole in the words of every
    // order window, the text kept and selected for the user to see. True when refused.
    bool RefuseNoNumberUnits(const QString& units);
    // The range check of a send: units that are no whole number are refused (RefuseNoNumberUnits);
    // the range is skipped when `closeId` is checked or the text is empty; a quantity out of the
    // range shows rangeText with the range, and the units go back to the minimum.
    bool CheckLotRange(const QString& units, const QString& rangeText, int closeId);
    // After a send, as Order\PreSet says: m_ClearItem 0 empties the commodities and the price
    // and puts the minimum units, 1 the commodities, 2 the price, 3 the units.
    void ClearAfterSend(std::int32_t minimum);
    // The futures and options panels' clear button: both legs' commodities and the price empty,
    // one unit, the first time in force.
    void ClearFields();
    // A text change of the futures and options panels' edits: a commodity edit (its leg) goes to
    // the symbol list, an emptied price hides the bid/ask list. False for any other notice.
    bool onEditChange(int id, int notify);
    // The first time in force (ROD, or IOC of a combination) never keeps a market word.
    void DropMarketWordOnFirstTif(const QString& market, const QString& range);
    // The price field as sent: the market word "MKT" with "S0", the range word "MTL" with "T0",
    // else "LMT" with the text in the system code page without its grouping commas (PlainPrice).
    std::string PriceCode(const QString& price, const QString& market, const QString& range, PriceKind& kind) const;
    // A price finer than the commodity's step is refused in words that name the step, never
    // rounded; true when it was.
    bool RefusedAsFiner(const std::string& price);
    // Lays out every control by its rule (after all were added).
    void PlaceControls();
    // Places the controls on their cells again, widening the captions that their cells cut and
    // moving the columns after them (the panel widens with them); nothing moves where every
    // caption fits.
    void FitCaptions();
    // The cell of a control as its rule and the size steps place it (empty for none); a panel
    // that rearranges its rows moves the cells and fits again.
    QRect cellOf(int id) const;
    void setCellOf(int id, const QRect& cell);
    // The common start: bitmaps, login text, range, accounts, aux objects, registrations.
    void InitPanel();

    // The application's message flag, then a box with the control's prompt caption.
    int message(const QString& text, unsigned type);
    // Lets one of its fields report focus changes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void OnOrderSent(std::int32_t result, std::string_view info, bool direct) override;

    void onFocusIn(QWidget* field);
    void onFocusOut(QWidget* field);
    void pauseHook(bool pause);
    void drawFocusFrame(int index);
    void sendToContainer(platform::UINT message);

    COrdaxisCtrl& control_;
    COkCodeDlg* container_;
    platform::HWND containerWnd_;   // the container's message window (null without one)
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    std::int64_t quoteRegistration_ = 0;
    QFont font_;
    int fontHeight_ = 16;
    LotRange range_;
    bool buyColors_ = true;
    std::unique_ptr<MarginTrial> trial_;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void adopt(int id, QWidget* control);

    platform::MsgWnd* wnd_ = nullptr;
    std::map<int, QWidget*> items_;
    std::map<int, QRect> cells_;   // each placed control's cell, before fitting
    int steps_ = 0;                // the size steps applied
    int naturalWidth_ = kWidth;
    std::deque<tagSETACCOUNTEVENT> accounts_;   // the combo items' records (by item data)
    int focusIndex_ = 0;
    QRect focusRect_;
    bool registered_ = false;
};

} // namespace ordaxis::grid
