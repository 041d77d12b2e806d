#pragma once
// What the stock, futures and options input bars share: a one-line child strip that never sends
// an order itself. Its host writes the host window and the ready byte, fills some lists and reads
// the fields when the bar posts WM_BAR_SEND. The bar paints its surface in the side's colour and
// keeps one inverted frame around the field that has the focus: a field taking the focus erases
// the frame of the remembered field and frames itself, a full repaint shows the current frame
// again. Shown, the bar is enabled; hidden, disabled.
//
// The base also holds what every bar does alike: the focus fields by index and id, the lot
// range read from Order\PreSet with its label and stepper, the side list's items and colour,
// the quantity's range check and the send check that posts WM_BAR_SEND or shows why not.

#include "basic/controls/kt_combobox.h"

#include "ordaxis/core/preset_ranges.h"
#include "platform/wnd.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ordaxis {

class LotStepper;

class InputBar : public QWidget {
public:
    // The side colours: buy, and any other side.
    static constexpr QRgb kBuyColor = qRgb(246, 164, 164);
    static constexpr QRgb kSellColor = qRgb(136, 216, 108);

    explicit InputBar(QWidget* parent = nullptr);
    ~InputBar() override;

    void setHostWindow(platform::HWND host) { host_ = host; }
    platform::HWND hostWindow() const { return host_; }
    void setReady(std::uint8_t ready) { ready_ = ready; }
    std::uint8_t ready() const { return ready_; }

    // With a field: erases the frame around it. Without: frames the field that has the focus
    // (nothing when the focus is not inside the bar).
    void DrawFocusFrame(QWidget* field = nullptr);
    // Erases the frame around the field of the remembered focus index.
    void MarkFocusField();

    int focusIndex() const { return focusIndex_; }
    // The frame shown now, in bar coordinates; empty when none.
    QRect focusFrame() const { return framed_ ? frame_ : QRect(); }
    QColor surfaceColor() const { return surface_; }
    // The lot range last read from Order\PreSet.
    std::int32_t lotMinimum() const { return lotMin_; }
    std::int32_t lotMaximum() const { return lotMax_; }
    // A lot label's new range ("Lots100~499"): the text, then the captions fitted again, so that
    // a longer range shows whole and the fields right of it move over (the bar widens as much).
    void setLotText(QLabel* label, const QString& text);

protected:
    // A focus field (by its id) took or lost the keyboard focus.
    virtual void onFieldFocus(int id, bool gained) = 0;

    // The focus fields in focus-index order, each with its id; their focus events reach
    // onFieldFocus.
    void setFocusFields(std::initializer_list<std::pair<int, QWidget*>> fields);
    // The control of a focus index, or null; the index of an id, or -1.
    QWidget* fieldOfIndex(int index) const;
    int indexOfField(int id) const;
    // A field took the focus: its text is selected (edits and editable lists) and it is framed.
    void frameField(int id);

    // The names and defaults of the bar's lot range in Order\PreSet.
    // The market whose lot range of Order\PreSet the bar reads (through the store's clamped reader).
    void setLotMarket(LotMarket market);
    // Reads the range again.
    void readLotRange();
    // Reads the range and shows it: "<lots><min>~<max>" on the label, the stepper's range, the
    // quantity at the minimum.
    void showLotRange(QLabel* label, const QString& lots, LotStepper* stepper);
    // The quantity was left: read the range again, and an out-of-range quantity gets the
    // out-of-range message with the range and the minimum.
    void checkQuantity(QLineEdit* quantity);
    // What Confirm finds filled in: the lists (trade mode, kinds, side), a commodity the symbol
    // field names, a quantity and a price text.
    struct Filled {
        bool lists, commodity, quantity, price;
        bool netPriced = false;   // a spread's price, the net of its two legs
    };
    // Confirm: posts WM_BAR_SEND when the bar is ready and the order complete. Else it says what
    // is missing, in the words every order window uses: trading not logged in, no commodity, no
    // price (the order check's words for an empty price: a limit price above 0, or a spread's
    // price); the bar's incomplete-order message for the rest.
    void confirmIfComplete(const Filled& filled, const char16_t* incomplete);
    // The side list's two items (with optional item data) and the first selected.
    static void fillSides(QComboBox* side, const QString& buy, const QString& sell, const QVariant& buyData = {},
                          const QVariant& sellData = {});
    // The surface in the colour of the side list's choice (index 0 buys).
    void colourBySide(const QComboBox* side);
    // The left button went down on the bar's own surface.
    virtual void onSurfacePressed() {}

    // Lays the bar out from its template, the large-print one at one and a half times the size
    // (with a font as much larger).
    void beginLayout(bool largePrint);
    // A rectangle of the template in dialog units, in pixels.
    QRect at(int x, int y, int width, int height) const;
    // A group's caption over its fields, and the bar's controls, each named by its id.
    QLabel* addCaption(const QString& text, QRect group);
    basic::KtComboBox* addList(int id, QRect r, bool editable = false);
    QPushButton* addButton(int id, const QString& text, QRect r);
    // An edit takes any text: a quantity field that dropped what is no digit would read "1.5" as
    // 15, so the quantity is read whole at Confirm by the one lot check and refused in words.
    QLineEdit* addEdit(int id, QRect r);
    LotStepper* addStepper(int id, QLineEdit* buddy, QRect r);
    // An entry chosen into the box (a commodity's code and name) wider than it widens it: the
    // captions are fitted again, the controls right of it move over (their columns kept) and the
    // bar widens as much.
    void widenToEntries(QComboBox* box);
    // The box gets, once, the width an entry like `room` needs (the captions are fitted again
    // with it), and keeps it whatever is chosen into it: nothing right of it moves under the
    // mouse when a commodity is picked.
    void makeRoomFor(QComboBox* box, const QString& room);
    // Erases the remembered frame, remembers n and frames the focused field.
    void setFrameIndex(int n);
    // A new surface colour; the bar repaints.
    void setSurfaceColor(QColor color);
    platform::LRESULT sendToHost(platform::UINT msg, platform::LPARAM lParam = 0) const;
    void postToHost(platform::UINT msg) const;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::HWND host_ = nullptr;
    std::uint8_t ready_ = 0;
    int focusIndex_ = -1;
    QRect frame_;
    bool framed_ = false;
    QColor surface_{kBuyColor};
    std::map<QObject*, int> watched_;
    std::vector<std::pair<int, QWidget*>> fields_;
    bool large_ = false;
    bool focusBack_ = false;   // the focus event being handled came with the window's activation
    LotMarket lotMarket_ = LotMarket::Futures;
    std::int32_t lotMin_ = 1;
    std::int32_t lotMax_ = 100;
};

} // namespace ordaxis
