/*
 * Starts the state shared by the whole process, picks the active order server, removes outdated
 * files and turns key events into window commands. On first use instance() runs InitInstance,
 * which copies a stored server set over the active values of Order\Link and then reads those
 * values into the members, so the copy must come before the read. The hook made there hands key
 * records to KeyboardHookProc, which asks KeyCommand for a code and sends it as WM_COMMAND.
 */
#include "ordaxis/core/ordaxis_app.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/nm_message_box.h"

#include "platform/profile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <QDate>

#include <chrono>
#include <filesystem>
#include <random>

namespace ordaxis {

platform::HWND COrdaxisApp::keyboardTarget = nullptr;

namespace {

// Virtual keys the hook knows.
enum : std::uint32_t { VK_RETURN = 13, VK_ESCAPE = 27, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40 };

// The text values of a server set, in the order they are copied.
constexpr const char16_t* kSetTexts[] = {u"Host", u"Port", u"Bran", u"MAccBran", u"Type",
                                         u"FUTAccUrl", u"FUTFrom", u"FUTEncode", u"FUTKey", u"FUTChksum",
                                         u"OPTAccUrl", u"OPTFrom", u"OPTEncode", u"OPTKey", u"OPTChksum",
                                         u"SECAccUrl", u"SECFrom", u"SECEncode", u"SECKey", u"SECChksum"};
constexpr std::uint32_t kLinkTextChars = 200;   // 400 bytes

// The message window of a widget: the widget itself when it is one, else a direct child.
platform::HWND windowOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // A run-time cross-cast: it succeeds only for a widget whose class also derives from Wnd.
    if (auto* own = dynamic_cast<platform::Wnd*>(static_cast<QObject*>(widget)))
        return own->handle();
    return platform::MessageWindowOf(widget);
}

} // namespace

COrdaxisApp& COrdaxisApp::instance()
{
    // InitInstance runs while this static is still being initialised, so nothing it calls may call
    // instance(): re-entering the initialisation is undefined behaviour.
    static COrdaxisApp* module = [] {
        auto* m = new COrdaxisApp();   // lives to the end of the program, as a loaded library does
        m->InitInstance();
        return m;
    }();
    return *module;
}

void COrdaxisApp::InitInstance(std::function<std::uint32_t()> draw)
{
    keyFlags[0] = keyFlags[1] = 0;
    // Guards a repeated start: the texts are appended, so a second pass would add them twice.
    // Within a language their order matters, because Text(n) finds them by position.
    if (!started_) {
        for (const std::uint16_t language : {1033, 2052, 1028, 3076})
            texts_.AddLanguage(language);
        for (const std::uint16_t language : {2052, 1028, 3076}) {
            texts_.AddText(language, u"提示(S)");
            texts_.AddText(language, u"提示(AP)");
        }
        texts_.AddText(1033, u"Prompt(S)");
        texts_.AddText(1033, u"Prompt(AP)");
    }
    started_ = true;
    loggedIn = connected = false;
    sendMessageFlag = 0;
    SelectOrderServer(draw);
    readActiveLink();
    // An event filter needs an application object. Without one the hook stays empty, and a later
    // InitInstance can still make it.
    if (!hook_ && QCoreApplication::instance())
        hook_ = std::make_unique<platform::KeyboardHook>(
            [this](int code, platform::UINT message, const platform::KBDLLHOOKSTRUCT& record) {
                return KeyboardHookProc(code, message, record);
            });
    edition = platform::profile::readString(KtRegistry::ConfigIniPath(), u"MenuInfo", u"Type", u"", 100);
}

void COrdaxisApp::ExitInstance()
{
    hook_.reset();
}

// A text that cannot be read leaves its member unchanged, while CAType and CA are first set to 0,
// so a missing number does not keep its old value.
void COrdaxisApp::readActiveLink()
{
    KtRegistry link(u"Order\\Link");
    for (auto [name, member] : {std::pair{u"Host", &Host}, {u"Port", &Port}, {u"Bran", &Bran}, {u"Type", &Type}}) {
        char16_t value[kLinkTextChars] = {};
        if (link.ReadString(name, value, kLinkTextChars))
            *member = value;
    }
    CAType = CA = 0;
    link.ReadInt(u"CAType", CAType);
    link.ReadInt(u"CA", CA);
}

// Sets are told apart by a digit after the value name. With a count of 2 and a draw of 7, 7 % 2
// gives set 1, so Host1 is copied to Host, Port1 to Port and so on.
void COrdaxisApp::SelectOrderServer(const std::function<std::uint32_t()>& draw)
{
    KtRegistry link(u"Order\\Link");
    std::int32_t count = 1;
    // A missing, zero or negative count becomes 1, which keeps the modulo below from dividing by
    // zero and always selects set 0.
    if (!link.ReadInt(u"SeverCount", count) || count <= 0)
        count = 1;
    std::uint32_t number = 0;
    if (draw) {
        number = draw();
    } else {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        std::minstd_rand generator(static_cast<std::uint32_t>(seconds));
        // Seed and step count both come from the same clock second, so two starts within one
        // second draw the same number.
        generator.discard(static_cast<unsigned long long>(seconds % 1000));
        number = static_cast<std::uint32_t>(generator());
    }
    const std::uint32_t set = number % static_cast<std::uint32_t>(count);
    // Only sets 0 and 1 are copied. With a count of 3, a draw of 5 gives set 2 and the active
    // values stay as they are.
    if (set > 1)
        return;
    const std::u16string digit = set == 0 ? u"0" : u"1";
    // A value missing from the set leaves the active one as it was.
    for (const char16_t* name : kSetTexts) {
        char16_t value[kLinkTextChars] = {};
        if (link.ReadString(std::u16string(name) + digit, value, kLinkTextChars))
            link.WriteString(name, value);
    }
    for (const char16_t* name : {u"CAType", u"CA"}) {
        std::int32_t value = 0;
        if (link.ReadInt(std::u16string(name) + digit, value))
            link.WriteInt(name, value);
    }
}

// With serverDate 20240310 a name beginning 20240303 is 7 days old and goes, while 20240304 is 6
// days old and stays. An invalid server date deletes nothing.
int COrdaxisApp::DeleteOldDatedFiles(const std::string& folder, std::int32_t serverDate)
{
    auto dateOf = [](std::string_view digits) {
        // Eight decimal digits fit in an int, so the stoi below cannot throw. 20240315 splits into
        // 2024, 3 and 15; an impossible month or day gives an invalid QDate.
        if (digits.size() < 8 || digits.substr(0, 8).find_first_not_of("0123456789") != std::string_view::npos)
            return QDate();
        const int n = std::stoi(std::string(digits.substr(0, 8)));
        return QDate(n / 10000, n / 100 % 100, n % 100);
    };
    const QDate today = dateOf(std::to_string(serverDate));
    if (!today.isValid())
        return 0;
    int deleted = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields no entries, so the result is 0. An entry
    // that remove() fails on is not counted.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const QDate dated = dateOf(entry.path().filename().string());
        // By calendar days: a month's turn must not make a two-day-old file look 73 days old.
        if (dated.isValid() && dated.daysTo(today) > 6 && std::filesystem::remove(entry.path(), ec))
            ++deleted;
    }
    return deleted;
}

std::optional<std::uint32_t> COrdaxisApp::KeyCommand(std::uint32_t vk, bool up, bool alt, bool ctrl, bool altHeld)
{
    switch (vk) {
    case VK_RETURN: return up ? std::optional<std::uint32_t>(kCmdEnter) : std::nullopt;
    case VK_ESCAPE: return up ? std::optional<std::uint32_t>(kCmdEscape) : std::nullopt;
    case VK_UP: return up ? std::optional<std::uint32_t>(kCmdUp) : std::nullopt;
    case VK_DOWN: return up ? std::optional<std::uint32_t>(kCmdDown) : std::nullopt;
    // Right and Left give a command on both edges: the plain key code on the press and the kCmd
    // code on the release. Enter, Esc, Up and Down answer the release only.
    case VK_RIGHT: return up ? std::uint32_t{kCmdRight} : std::uint32_t{VK_RIGHT};
    case VK_LEFT: return up ? std::uint32_t{kCmdLeft} : std::uint32_t{VK_LEFT};
    case 'B':
    case 'S':
        return ctrl || alt ? std::optional<std::uint32_t>(vk) : std::nullopt;
    // Alt is tested first, so with Alt and Control together A gives 65; Control alone gives 97,
    // which lets the receiver tell the two apart.
    case 'A':
        if (alt)
            return 65;
        return ctrl ? std::optional<std::uint32_t>(97) : std::nullopt;
    case 'L':
    case 'N':
        return ctrl ? std::optional<std::uint32_t>(vk) : std::nullopt;
    case 'F':
        return altHeld && up ? std::optional<std::uint32_t>(vk) : std::nullopt;
    case 'K':
    case 'Q':
    case 'O':
    case 'P':
    case 'E':
    case 'C':
        return alt ? std::optional<std::uint32_t>(vk) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool COrdaxisApp::KeyboardHookProc(int code, platform::UINT, const platform::KBDLLHOOKSTRUCT& record)
{
    if (code != 0)
        return false;
    // The record carries the address of the Qt event in dwExtraInfo. When it is 0, the modifiers
    // are asked from the keyboard instead.
    const auto* event = reinterpret_cast<const QKeyEvent*>(static_cast<std::uintptr_t>(record.dwExtraInfo));
    const Qt::KeyboardModifiers modifiers = event ? event->modifiers() : QApplication::queryKeyboardModifiers();
    const bool up = (record.flags & platform::LLKHF_UP) != 0;
    // A held key repeats its press only: the releases the desktop adds between the repeats
    // are not commands, so a held Enter counts once.
    if (up && event && event->isAutoRepeat())
        return false;
    // Enter pressed in an open list puts 13 in the set; its release finds 13, removes it and stops
    // here. A new press outside a popup clears a leftover entry, so that its release counts again.
    if (!up) {
        if (event && hook_ && hook_->pressInPopup(*event))
            pressedInPopup_.insert(record.vkCode);
        else
            pressedInPopup_.erase(record.vkCode);
    } else if (pressedInPopup_.erase(record.vkCode) != 0) {
        return false;
    }
    const bool alt = (record.flags & platform::LLKHF_ALTDOWN) != 0;
    const std::optional<std::uint32_t> command = KeyCommand(record.vkCode, up, alt, modifiers.testFlag(Qt::ControlModifier),
                                                            modifiers.testFlag(Qt::AltModifier));
    if (!command) {
        keyFlags[0] = keyFlags[1] = 0;
        return false;
    }
    platform::HWND target = keyboardTarget ? keyboardTarget : windowOf(QApplication::activeWindow());
    platform::sendMessage(target, WM_COMMAND, *command, 0);
    return false;
}

} // namespace ordaxis
