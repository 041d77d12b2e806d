#pragma once
// The message window of a widget: a Wnd owned by the widget whose window procedure is the
// widget's handler, so a dialog can sit on the message bus and keep timers by id.

#include "platform/wnd.h"

#include <functional>
#include <utility>

namespace platform {

class MsgWnd : public Wnd {
public:
    using Handler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

    explicit MsgWnd(QObject* owner, Handler handler) : Wnd(owner), handler_(std::move(handler)) {}

protected:
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return handler_ ? handler_(msg, wParam, lParam) : 0;
    }

private:
    Handler handler_;
};

} // namespace platform
