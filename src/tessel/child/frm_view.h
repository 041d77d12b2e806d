#pragma once
// FrmView: the pane of view types 8 and 9. It embeds a window of the trading control, the
// grid order window (8) or the order report window (9), so that order windows can sit in a
// screen layout beside the quote views. Without the trading control or its order object it
// shows the program icon and "The OrderOff".

#include "platform/wnd.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QPointer>

namespace tessel {

class FrmView : public SegView {
public:
    FrmView(QWidget* parent, const ViewContext& context);
    ~FrmView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new FrmView(parent, context); }

    void OnInitialUpdate() override;

    platform::HWND handle() const { return wnd_.handle(); }
    platform::HWND embedded() const { return embedded_; }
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
};

} // namespace tessel
