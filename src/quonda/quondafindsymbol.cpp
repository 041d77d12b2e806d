// The symbol search of the control: FindCommoditySym, the host windows registered for the
// search pop-up, the keyboard hook that opens it and the host's message filter that chooses in
// it.
#include "quonda/quondactrl.h"

#include "quonda/basics/symbolsearch.h"
#include "quonda/windows/findsymboldlg.h"
#include "quonda/windows/windowplace.h"

#include "platform/codepage.h"
#include "platform/host_msg.h"
#include "platform/keyhook.h"
#include "platform/language.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>

namespace quonda {

using namespace platform;

namespace {

// The hook's record: one per process, overwritten by every key; the control reads it during
// the send.
FindKeyRecord g_hookRecord;

constexpr uint32_t kVkReturn = 13;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkDown = 0x28;
constexpr LRESULT kKeyTaken = 1;

// The top-level widget shown in a window.
QWidget* widgetOf(const QWindow* window)
{
    if (window == nullptr)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

} // namespace

void CQuondaCtrl::bindFindSymbol()
{
    bindMethod(quondactrl::kFindCommoditySym, &CQuondaCtrl::FindCommoditySym);
    bindMethod(quondactrl::kAddFindSymbolDlg, &CQuondaCtrl::AddFindSymbolDlg);
    bindMethod(quondactrl::kDelFindSymbolDlg, &CQuondaCtrl::DelFindSymbolDlg);
    // ShowFindSymbolDlg(I8 hWnd) -> I4: opens the pop-up for a registered host window as a key
    // typed into it would, with an empty edit; 1, or 0 when the window is not registered.
    addMethod(quondactrl::kShowFindSymbolDlg, 1, [this](Args args) -> Variant {
        bool ok = false;
        const int64_t hWnd = args[0].toInt64(&ok);
        const auto host = std::find_if(findHosts_.begin(), findHosts_.end(),
                                       [hWnd](const FindSymbolHost& h) { return h.window == hWnd; });
        if (!ok || host == findHosts_.end() || !findDlg_)
            return Variant(int32_t(0));
        findDlg_->ShowFor(host->valueName, host->window);
        return Variant(int32_t(1));
    });
    bindMethod(quondactrl::kPauseHook, &CQuondaCtrl::PauseHook);
    bindMethod(quondactrl::kKtPreTranslateMessage, &CQuondaCtrl::KtPreTranslateMessage);
}

int32_t CQuondaCtrl::FindCommoditySym(const Bstr& symbol, int32_t expected, int64_t hInfoPtr)
{
    const std::string code = toNarrow(symbol, CP_ACP);
    findResult_.clear();
    findResult_.shrink_to_fit(); // the previous array is gone: a stale address fails loudly
    if (symbol.empty())
        return 0;
    basics_.names.Build(basics_.sinfo, userUiLanguage());
    std::vector<int64_t> found;
    const int count = basics::FindSymbolsByPrefix(basics_.sinfo, basics_.names, code, symbol, expected, found);
    if (count == 0)
        return 0;
    findResult_ = std::move(found);
    if (hInfoPtr != 0)
        *reinterpret_cast<int64_t*>(static_cast<intptr_t>(hInfoPtr)) =
            static_cast<int64_t>(reinterpret_cast<intptr_t>(findResult_.data()));
    return count;
}

int32_t CQuondaCtrl::AddFindSymbolDlg(const Bstr& valueName, int64_t hWnd)
{
    const auto known = std::find_if(findHosts_.begin(), findHosts_.end(),
                                    [hWnd](const FindSymbolHost& h) { return h.window == hWnd; });
    if (known != findHosts_.end())
        return static_cast<int32_t>(findHosts_.size());
    findHosts_.push_back({valueName, hWnd});
    if (!findDlg_) {
        findDlg_ = std::make_unique<Dlg_FindSymbol>(*this);
        // The hook hands every key of the program to this control's window, synchronously.
        keyHook_ = std::make_unique<KeyboardHook>([this](int code, UINT message, const KBDLLHOOKSTRUCT& record) {
            g_hookRecord = {code, static_cast<int32_t>(message),
                            static_cast<int64_t>(reinterpret_cast<intptr_t>(&record))};
            return window().sendMessage(KT_MSG_FINDKEY, 0,
                                     static_cast<LPARAM>(reinterpret_cast<intptr_t>(&g_hookRecord))) == kKeyTaken;
        });
    }
    return static_cast<int32_t>(findHosts_.size());
}

int32_t CQuondaCtrl::DelFindSymbolDlg(int64_t hWnd)
{
    const auto known = std::find_if(findHosts_.begin(), findHosts_.end(),
                                    [hWnd](const FindSymbolHost& h) { return h.window == hWnd; });
    if (known != findHosts_.end())
        findHosts_.erase(known);
    return static_cast<int32_t>(findHosts_.size());
}

bool CQuondaCtrl::PauseHook(bool pause)
{
    hookPaused_ = pause;
    return true;
}

void CQuondaCtrl::KtPreTranslateMessage(uint64_t pMsg)
{
    const auto* msg = reinterpret_cast<const HostMsg*>(static_cast<uintptr_t>(pMsg));
    if (msg == nullptr || !findDlg_ || !findDlg_->isVisible())
        return;
    if (msg->message == WM_KEYDOWN && msg->wParam == kVkReturn)
        findDlg_->ChooseSelected();
}

void CQuondaCtrl::FireSymbolChange(int64_t hInfoPtr, int32_t count, int64_t hWnd)
{
    if (!destroying_)
        fireEvent(quondactrl::kOnSymbolChange, {Variant(hInfoPtr), Variant(count), Variant(hWnd)});
}

bool CQuondaCtrl::onFindKey(const KBDLLHOOKSTRUCT& key)
{
    if (hookPaused_ || !findDlg_)
        return false;
    QWidget* foreground = widgetOf(keyHook_ ? keyHook_->lastWindow() : nullptr);
    if (foreground == nullptr)
        return false;
    const bool released = (key.flags & LLKHF_UP) != 0;
    if (foreground == findDlg_.get()) {
        if (key.vkCode == kVkEscape)
            findDlg_->hide();
        else if (key.vkCode == kVkDown)
            findDlg_->FocusList();
        else if (key.vkCode == kVkUp && released)
            findDlg_->FocusEditTop();
        return false;
    }
    for (const FindSymbolHost& host : findHosts_) {
        if (TopLevelOfHandle(host.window) != foreground)
            continue;
        if ((key.flags & (LLKHF_EXTENDED | LLKHF_ALTDOWN)) != 0 || key.vkCode < 33 || key.vkCode > 126)
            return false;
        // The release of the key that opened the pop-up is no new key.
        if (released)
            return false;
        // A text field with the focus keeps every key (an order pane's code or price): the
        // search opens only for typing where no text goes.
        if (takesTypedText(foreground->focusWidget()))
            return false;
        const auto* typed = reinterpret_cast<const QKeyEvent*>(static_cast<uintptr_t>(key.dwExtraInfo));
        findDlg_->ShowFor(host.valueName, host.window, typed);
        return true;
    }
    return false;
}

} // namespace quonda
