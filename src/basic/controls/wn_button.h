#pragma once
// WnButton: an owner-drawn push button, check box or radio button. Each kind is drawn themed
// (through the widget's style), classic (3-D frames of our own) or from a picture: a strip of
// three equal frames (push: normal, pressed, disabled; check and radio: unchecked, checked,
// disabled). A button may carry its own text colour and font; a disabled one is always drawn in
// the grey text colour.
//
// The button keeps its check state itself. A click toggles a check box; a radio button unchecks
// the other radio buttons of its group (the run of sibling controls that starts at a group
// start, see platform::setGroupStart) and checks itself.

#include "platform/dc.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <optional>

namespace basic {

using platform::COLORREF;

class WnButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Kind { PushButton = 0, CheckBox = 3, RadioButton = 9 };
    // Answers of GetDlgCode.
    static constexpr unsigned kDlgCodeButton = 0x2000;
    static constexpr unsigned kDlgCodeRadio = 0x0040;
    static constexpr int kDefaultBoxWidth = 13;

    explicit WnButton(Kind kind = PushButton, QWidget* parent = nullptr);
    ~WnButton() override;

    Kind kind() const { return kind_; }

    // Loads a picture strip (a file or a Qt resource such as ":/ordaxis/buy.png") in place of
    // the current one. False when it cannot be loaded: the button then has no picture.
    bool SetBitmap(const QString& path);
    // The same with a picture made in memory.
    bool SetBitmap(const QImage& strip);
    bool hasBitmap() const { return !bitmap_.isNull(); }
    // The width of the check or radio box: -1 restores the standard width (and themed drawing),
    // any other value sets it and draws the box classic.
    void SetStyle(short width);
    int boxWidth() const { return boxWidth_; }
    bool customBox() const { return customBox_; }

    // 0 unchecked, 1 checked. Returns the value set.
    int SetCheck(int check);
    int GetCheck() const { return check_; }
    unsigned GetDlgCode() const;

    // Own text colour (CLR_NONE: none) and font (none: the widget's font).
    COLORREF m_crText = platform::CLR_NONE;
    std::optional<QFont> m_hFont;

    QSize sizeHint() const override;

protected:
    // What one drawing needs to know about the button.
    struct ItemState {
        QRect rect;
        QString text;
        bool disabled;
        bool pressed;
        bool focus;
    };
    virtual void DrawPushClassic(platform::Dc& dc, const ItemState& item);
    virtual void DrawPushThemed(platform::Dc& dc, const ItemState& item);
    virtual void DrawPushPicture(platform::Dc& dc, const ItemState& item);
    virtual void DrawCheckClassic(platform::Dc& dc, const ItemState& item);
    virtual void DrawCheckThemed(platform::Dc& dc, const ItemState& item);
    virtual void DrawCheckPicture(platform::Dc& dc, const ItemState& item);
    virtual void DrawRadioClassic(platform::Dc& dc, const ItemState& item);
    virtual void DrawRadioThemed(platform::Dc& dc, const ItemState& item);
    virtual void DrawRadioPicture(platform::Dc& dc, const ItemState& item);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onClicked();
    void uncheckGroup();
    bool plainText() const { return !m_hFont && m_crText == platform::CLR_NONE; }
    // Text colour and font for an item: grey when disabled, else the own ones where set.
    void selectText(platform::Dc& dc, const ItemState& item) const;
    QRect boxRect(const ItemState& item) const;
    QRect textArea(const ItemState& item) const;
    void drawFrame(platform::Dc& dc, const ItemState& item, int frame) const;
    // Centred single-line text, one pixel right and down while pressed.
    void drawCentredText(platform::Dc& dc, const ItemState& item) const;
    // The box's text: the style's own text colours for a plain or disabled item, else the own
    // font and colour.
    void drawBoxText(platform::Dc& dc, const ItemState& item, bool themed) const;
    void drawFocus(platform::Dc& dc, const ItemState& item) const;
    void drawThemedBox(platform::Dc& dc, const ItemState& item, bool radio);
    // A classic check box or radio button (a platform::dfcs kind) with its text.
    void drawClassicBox(platform::Dc& dc, const ItemState& item, unsigned kind);

    Kind kind_;
    QImage bitmap_;
    int check_ = 0;
    int boxWidth_ = kDefaultBoxWidth;
    bool customBox_ = false;
    bool keyboardFocus_ = false;  // the focus came by keyboard: show the focus rectangle
};

} // namespace basic
