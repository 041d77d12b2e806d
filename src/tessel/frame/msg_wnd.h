#pragma once
// The message window of a widget: a Wnd owned by the widget whose window procedure is the
// widget's handler, so a dialog can sit on the message bus and keep timers by id.

#include "platform/wnd.h"

#include <functional>
#include <utility>

namespace tessel {

class MsgWnd : public platform::Wnd {
public:
    using Handler = std::function<platform::LRESULT(platform::UINT, platform::WPARAM, platform::LPARAM)>;

    explicit MsgWnd(QObject* owner, Handler handler) : platform::Wnd(owner), handler_(std::move(handler)) {}

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        return handler_ ? handler_(msg, wParam, lParam) : 0;
    }

private:
    Handler handler_;
};

} // namespace tessel
