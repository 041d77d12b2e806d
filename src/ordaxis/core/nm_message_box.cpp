/*
 * Shows message boxes later, from the message loop, so the caller that asks for one does not wait
 * for it. A hidden helper window, found again through the handle in the caller's holder, keeps
 * each request in pending_ and posts itself the request's address; its window procedure takes the
 * request back and shows the box. Create must come before Post, and Destroy empties the holder so
 * that Create can be called again.
 */
#include "ordaxis/core/nm_message_box.h"

#include "platform/messagebox.h"

#include <memory>
#include <string>
#include <vector>

namespace ordaxis {

namespace {

struct NMBOXREQUEST {
    std::u16string text;
    std::u16string caption;
    unsigned type = platform::MB_OK;
    unsigned command = 0;
};

class NMBoxWindow : public platform::Wnd {
public:
    explicit NMBoxWindow(platform::HWND owner) : owner_(owner) {}

    bool post(std::unique_ptr<NMBOXREQUEST> request)
    {
        NMBOXREQUEST* address = request.get();
        // Stored before posting, so that the request is already in the list when its message is
        // handled.
        pending_.push_back(std::move(request));
        if (postMessage(WM_NMBOX_SHOW, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(address))))
            return true;
        // A message that was not posted will never fetch its request, so the entry just added is
        // taken back.
        pending_.pop_back();
        return false;
    }

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg != WM_NMBOX_SHOW)
            return Wnd::windowProc(msg, wParam, lParam);
        // The address serves as a key compared with the waiting requests; one that is not among
        // them is ignored without being read.
        std::unique_ptr<NMBOXREQUEST> request = take(reinterpret_cast<NMBOXREQUEST*>(static_cast<std::intptr_t>(lParam)));
        if (!request)
            return 0;
        const int answer = platform::messageBox(nullptr, request->text, request->caption, request->type);
        // The answer goes to the owner as wParam and the command as lParam; command 0 sends
        // nothing.
        if (request->command)
            platform::postMessage(owner_, WM_COMMAND, static_cast<platform::WPARAM>(answer), request->command);
        return 0;
    }

private:
    // The request is owned here until it is shown, so a window destroyed first frees it.
    std::unique_ptr<NMBOXREQUEST> take(NMBOXREQUEST* address)
    {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->get() == address) {
                std::unique_ptr<NMBOXREQUEST> request = std::move(*it);
                pending_.erase(it);
                return request;
            }
        }
        return nullptr;
    }

    platform::HWND owner_;
    std::vector<std::unique_ptr<NMBOXREQUEST>> pending_;
};

NMBoxWindow* boxOf(platform::HWND* holder)
{
    // Null for an empty holder, and for a handle that does not belong to an NMBoxWindow.
    return holder && *holder ? dynamic_cast<NMBoxWindow*>(platform::Wnd::fromHandle(*holder)) : nullptr;
}

} // namespace

bool NMMessageBox_Create(platform::HWND* holder, platform::HWND owner)
{
    // A holder already in use is refused, since overwriting its handle would lose the window it
    // names.
    if (!holder || *holder)
        return false;
    auto* window = new NMBoxWindow(owner);
    *holder = window->handle();
    return true;
}

bool NMMessageBox_Post(const char16_t* text, platform::HWND* holder, const char16_t* caption)
{
    NMBoxWindow* window = boxOf(holder);
    if (!window)
        return false;
    auto request = std::make_unique<NMBOXREQUEST>();
    if (text)
        request->text = text;
    if (caption)
        request->caption = caption;
    return window->post(std::move(request));
}

void NMMessageBox_Destroy(platform::HWND* holder)
{
    if (!holder)
        return;
    // Deleting null does nothing, so the holder is reset even when its window is already gone.
    delete boxOf(holder);
    *holder = nullptr;
}

void NMMessageBox_OnOwnerMessage(platform::UINT message, platform::HWND* holder, platform::WPARAM wParam)
{
    bool ends = message == WM_DESTROY || message == WM_CLOSE || message == WM_QUIT;
    // For WM_COMMAND just the four box answers OK, Cancel, Yes and No end the window; other
    // commands of the owner leave it alone.
    if (message == WM_COMMAND)
        ends = wParam == platform::IDOK || wParam == platform::IDCANCEL || wParam == platform::IDYES ||
               wParam == platform::IDNO;
    if (!ends || !boxOf(holder))
        return;
    NMMessageBox_Destroy(holder);
}

} // namespace ordaxis
