#pragma once
// What the order forms (stock, futures, options, foreign) share: the order parameters the control
// copied in, the hold on the confirm button (100 ms after the trader's own Confirm opened the
// form, which swallows the Enter release that sent the order; a second after any other opening,
// and after the form gets the focus back, so the trader can have read it), the key guard (a key
// answers the form only when it was pressed inside it after the hold: typing begun in another
// program or window, or meant for one, never confirms an order unseen), the
// one hand-over (OK, Enter or Esc, after which the form takes no further input), the daily log
// line, the pending-order count-down, the warning statics and the two buttons, and the painting
// helpers of the form. Each form paints its own sheet and builds its own log line.

#include "basic/langtext.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/order_send.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/dc.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>

class QLabel;
class QPushButton;

namespace ordaxis {

class COrdaxisCtrl;
class DialogWindow;

// Win32-style rectangle (right and bottom excluded) as a QRect.
inline QRect ltrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
// v + 0.5 truncated toward zero.
inline int r(double v)
{
    return static_cast<int>(v + 0.5);
}

class ConfirmationForm : public QDialog, public OrderConfirmation {
public:
    // Where the form's statics and buttons sit in one template, in dialog units.
    struct Template {
        int id;
        int width, height;
        QRect notice, ok, cancel, risk, warning;   // an empty rectangle: no such control
    };

    ConfirmationForm(COrdaxisCtrl& control, ConfirmationKind kind, const OrderStrRecordEx& order);
    ~ConfirmationForm() override;

    // OrderConfirmation.
    void Open(int dialogId, int layoutFlag) override;
    void SetTopmost(bool topmost) override;
    void SetEnabled(bool enabled) override;

    // OK or Enter: logs the order and hands it to the control (after the start-up delay, once).
    void OnConfirm();
    // Cancel, Esc or the close box: tells the control, nothing is sent.
    void OnReject();

    bool confirmEnabled() const { return confirmEnabled_; }
    bool handedOver() const { return handedOver_; }
    bool largeLayout() const { return large_; }
    platform::HWND handle() const;
    const OrderStrRecordEx& order() const { return order_; }
    const OrderStrRecordEx& record() const { return record_; }
    QLabel* warningStatic() const { return warning_; }
    QLabel* riskStatic() const { return risk_; }
    QPushButton* okButton() const { return ok_; }
    // The display texts of the last paint (narrow, system code page), by the form's own order.
    const std::vector<std::string>& displayTexts() const { return display_; }
    // The texts the last paint fitted into the sheet's cells, in the order drawn.
    const QStringList& paintedTexts() const { return painted_; }
    // Renders the whole window (for screenshots and pixel checks).
    QImage grabForm();

protected:
    // The hold's timer, and its lengths: after the trader's own Confirm opened the form, and
    // after any other opening or a return of the focus.
    static constexpr platform::UINT_PTR kHoldTimer = 1;
    static constexpr int kStartDelayMs = 100;
    static constexpr int kReadDelayMs = 1000;

    virtual const Template& templateOf(bool large) const = 0;
    virtual std::span<const ::KtTextRow> textRows() const = 0;
    virtual QString caption() const = 0;
    virtual QString okText() const;
    virtual QString cancelText() const;
    // Initialisation after the statics exist (registration, risk notice, warning font).
    virtual void initForm() {}
    virtual void paintForm(platform::Dc& dc, const QRect& client) = 0;
    // The form's line of the daily log (ends in CR LF).
    virtual std::string logLine(std::int32_t date, std::int32_t time) const = 0;
    // The form's bus messages (only the stock form registers).
    virtual void onBusEvent(const platform::BusEvent&) {}
    // Appends the line to the day's log; by default the file of the order's date, branch and
    // account, telling the user when it cannot be written (the order is sent all the same).
    virtual void writeLog(std::int32_t date, const std::string& line);
    // The fields of the confirmed record beyond what every form copies.
    virtual void completeRecord(OrderStrRecordEx&) const {}

    const char16_t* text(int n) { return texts_.GetText(n); }
    QString qtext(int n) { return QString::fromUtf16(texts_.GetText(n)); }
    // Reads the symbol's record; 0 when the data centre does not know it.
    std::int64_t lookUp(std::string_view symbol);
    // The name of the record put last as the data centre gives it for the user's language, as
    // the commodity fields and the position lists show it.
    QString symbolName();
    // A name as the order's records and log keep it (the system code page).
    static std::string recordName(const QString& name);
    std::string lastDate();     // "%Y/%m/%d" of the record put last, "--" when none
    // The holder name of the order's own account (branch and account); of the first account whose
    // kind is one of `kinds` when the list no longer holds it; false when neither. A login with
    // several accounts has as many holders: the form names the one the order goes on.
    bool holderName(std::string_view kinds, std::string& name) const;
    // The trading date of the first exchange entry of the order's trade code, "YYYY/MM/DD" ("//"
    // when none).
    std::string tradingDate() const;
    // The trading date as the sheet shows it: "--" when there is none, as the sheet's other
    // empty fields (the log line keeps "//" there, as its readers know it).
    static QString shownDate(const std::string& date);
    // The opening hours of the order's market and commodity (empty when none match).
    std::string tradingHours(std::string_view commodity) const;
    // The price text with thousands separators when it starts with a digit or '-'.
    static std::string grouped(const std::string& price);

    // Painting: black text fitted to the rectangle (the font keeps the fitted size).
    void fitted(platform::Dc& dc, const QRect& rect, QFont font, platform::COLORREF colour, const QString& text,
                int flags);
    // The header band of the futures and options sheets: three label and value pairs between
    // top and bottom (labels black and right-aligned, values blue and left-aligned).
    void headerBand(platform::Dc& dc, int fw, int top, int bottom, const QString (&labels)[3],
                    const QString (&values)[3]);
    // The frame of the sheet and its 3-D border.
    void sheet(platform::Dc& dc, const QRect& rect);
    QFont mainFont() const;
    QFont titleFont() const;

    void setDisplay(std::size_t index, const std::string& text);
    static QString wide(std::string_view narrow);
    static std::string narrow(const QString& text);

    COrdaxisCtrl& control_;
    const ConfirmationKind kind_;
    OrderStrRecordEx order_;
    quonda::SymbolAuxDriver symbolAux_;
    std::vector<std::string> display_;
    QStringList painted_;
    std::string principal_;   // kept from paint to paint while no account is found
    platform::COLORREF sideColour_ = 0;

private:
    void buildControls();
    // Makes the form the transient, window-modal dialog of the active window (see the source).
    void keepAboveOwner();
    void showEvent(QShowEvent* event) override;
    // Makes the form taller by what the notice's lines need beyond its template's room.
    void fitNotice();
    // Keeps the confirm button disabled, and the keys from the form, for `ms`.
    void hold(int ms);
    void changeEvent(QEvent* event) override;
    // The key guard: a key pressed during the hold does nothing; a key's release, and its
    // repeats, reach the form only after its press did.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void copyRecord();
    void releasePending();

    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    OrderStrRecordEx record_;
    ConfirmedOrder block_{};
    bool large_ = false;
    bool confirmEnabled_ = false;
    bool handedOver_ = false;
    // The keys pressed inside the form and not yet released.
    std::set<int> pressedInside_;
    int noticeGrowth_ = 0;   // pixels added under the sheet for the notice's lines
    QLabel* notice_ = nullptr;
    QLabel* risk_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<QWindow> owner_;   // the order window's system window, while the form is open
};

} // namespace ordaxis
