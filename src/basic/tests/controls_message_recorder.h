#pragma once
// A dialog stand-in for control tests: a widget whose own window records every message the
// controls on it send or post.

#include "platform/wnd.h"

#include <QWidget>

#include <vector>

namespace basic::testing {

class MessageRecorder : public platform::Wnd {
public:
    struct Message {
        platform::UINT msg;
        platform::WPARAM wParam;
        platform::LPARAM lParam;
    };
    using platform::Wnd::Wnd;
    std::vector<Message> messages;
    std::vector<platform::UINT> codes() const
    {
        std::vector<platform::UINT> out;
        for (const Message& m : messages)
            out.push_back(m.msg);
        return out;
    }

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
};

// A dialog that owns a recording window as a direct child, as dialogs that take messages do.
class RecordingDialog : public QWidget {
public:
    RecordingDialog() : window(new MessageRecorder(this)) {}
    MessageRecorder* window;
};

} // namespace basic::testing
