#pragma once
// FrmView: the pane of view types 8 and 9. It embeds a window of the trading control, the
// grid order window (8) or the order report window (9), so that order windows can sit in a
// screen layout beside the quote views. Without the trading control or its order object it
// shows the program icon and "The OrderOff".
//
// The embedded window sits in a scroll area: it fills the pane and never gets smaller than its
// minimum size hint, so a pane that the layout's shares make smaller than the window scrolls it
// rather than cutting its controls off or squeezing them.

#include "platform/wnd.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QPointer>

class QScrollArea;

namespace tessel {

class FrmView : public SegView {
public:
    FrmView(QWidget* parent, const ViewContext& context);
    ~FrmView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new FrmView(parent, context); }

    void OnInitialUpdate() override;

    platform::HWND handle() const { return wnd_.handle(); }
    platform::HWND embedded() const { return embedded_; }
    // The scroll area holding the embedded window; null when nothing is embedded.
    QScrollArea* scrollArea() const { return scroll_; }
    // Where the text is drawn when nothing is embedded.
    QRect textRect() const;
    static QString offText() { return QStringLiteral("The OrderOff"); }
    // The widget of a trading-control window handle (its message window's owner), or null.
    static QWidget* widgetOfHandle(platform::HWND handle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasOrderObject() const { return context_.tradingControl && context_.comOrder; }
    QWidget* embeddedWidget() const;

    platform::Wnd wnd_;
    platform::HWND embedded_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace tessel
