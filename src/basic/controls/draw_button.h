#pragma once
// DrawButton: a push button with a vertical gradient face inside a 3-D edge and its text in a
// large heavy font, sunk while pressed. The owner sets the four look values before showing it.

#include "platform/dc.h"
#include "platform/frame_control.h"

#include <QAbstractButton>

namespace basic {

using platform::COLORREF;

class DrawButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DrawButton(QWidget* parent = nullptr);

    COLORREF topColor = platform::rgb(255, 255, 255);
    COLORREF bottomColor = platform::rgb(238, 238, 238);
    COLORREF textColor = platform::rgb(0, 0, 0);
    unsigned edgeStyle = platform::edge::Raised;  // a platform::edge value

    // The font of the text: Arial, 23 pixels, heaviest weight.
    static QFont buttonFont(int pixels = kTextPixels);
    // The button font, smaller only as far as the caption needs to fit the width (down to 9
    // pixels): a long caption in another language is drawn whole, not cut at the edge.
    static QFont fittingFont(const QString& caption, int width);
    static constexpr int kTextPixels = 23;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace basic
