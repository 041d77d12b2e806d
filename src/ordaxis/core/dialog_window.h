#pragma once
// The message window of one of the control's dialogs: registered with the control, it takes the
// trading bus records and the keyboard hook's commands and hands them to the dialog. A dialog
// owns one as a direct child, which is where the keyboard hook looks for it.

#include "platform/wnd.h"

#include <functional>
#include <utility>

namespace ordaxis {

class DialogWindow : public platform::Wnd {
public:
    using Handler = std::function<platform::LRESULT(platform::UINT, platform::WPARAM, platform::LPARAM)>;
    DialogWindow(QObject* dialog, Handler handler) : platform::Wnd(dialog), handler_(std::move(handler)) {}

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        return handler_ ? handler_(msg, wParam, lParam) : 0;
    }

private:
    Handler handler_;
};

} // namespace ordaxis
