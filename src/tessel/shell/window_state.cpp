/*
 * Stores window placement, byte blobs and commodity references in the registry and reads them
 * back. Frame placement and commodity references pass through the blob pair saveAuxData and
 * loadAuxData, which build the key from two numbers and pick one value or several pieces by size.
 * Dialog placement has keys of its own, chosen by name. Commodities are stored as references, so
 * saving and loading them needs the lookup to be set first; without it single handles are not
 * saved and load as 0.
 */
#include "tessel/shell/window_state.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <charconv>
#include <cstring>

namespace tessel {

namespace {

constexpr std::u16string_view kUserData = u"Tessel\\UserData\\";
// A stored count above this is taken as damage, not as a list to allocate.
constexpr std::int32_t kMaxListEntries = 100000;

std::u16string u16(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

std::u16string number(std::int64_t n)
{
    return u16(std::to_string(n));
}

std::u16string pieceName(std::uint32_t n)
{
    return u"ptr:" + number(n);
}

// The stored form of a rectangle: 16 bytes, with right and bottom lying just past the last pixel.
struct Rect32 {
    std::int32_t left, top, right, bottom;
};
static_assert(sizeof(Rect32) == 16);

// QRect::right() is one less than x + width, so the edges are computed here: x 10 and width 100
// give right 110, and fromRect gets width 100 back.
Rect32 toRect(const QRect& r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect fromRect(const Rect32& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Guards against a position saved on a monitor that is gone or has moved. Any overlap is enough,
// so a window may come back partly outside the screens.
bool onSomeScreen(const QRect& r)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(r))
            return true;
    return false;
}

// A window of fixed size has equal minimum and maximum sizes; it gets its position back but keeps
// its present size.
bool resizable(const QWidget* w)
{
    return w->minimumSize() != w->maximumSize();
}

} // namespace

WindowState::WindowState(std::function<std::string()> layoutFile) : layoutFile_(std::move(layoutFile)) {}

// With a = -1, b = 2 and a layout file "main.seg" in some folder, the key ends in
// "{main.seg}AuxData:-1:2". Only the file name counts, so layouts of the same name in different
// folders share a key.
std::u16string WindowState::auxKey(std::int32_t a, std::int32_t b) const
{
    std::u16string key(kUserData);
    if (a == -1) {
        const std::string path = layoutFile_ ? layoutFile_() : std::string();
        const std::size_t slash = path.find_last_of("/\\");
        key += u"{" + u16(slash == std::string::npos ? path : path.substr(slash + 1)) + u"}";
    }
    key += u"AuxData:" + number(a) + u":" + number(b);
    return key;
}

bool WindowState::saveAuxData(std::uint32_t size, std::u16string_view name, std::int32_t a, std::int32_t b, const void* data)
{
    const std::u16string key = auxKey(a, b);
    // The size alone selects the storage form, so loadAuxData has to be called with the size that
    // was saved. A blob of exactly 262,144 bytes already goes to a key of its own, as the single
    // piece "ptr:1".
    if (size < kAuxChunkSize)
        return KtRegistry(key).WriteBinary(name, data, size);

    // All pieces are written as one change, so a crash leaves either the old or the new blob;
    // pieces left over from a longer blob are removed afterwards.
    KtRegistry chunkKey(key + std::u16string(name));
    if (!chunkKey.IsOpen())
        return false;
    platform::RegFileKey pieces;
    pieces.path = chunkKey.KeyPath();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t count = 0;
    // A blob of 600,000 bytes becomes two pieces of 262,144 bytes and a last one of 75,712, and
    // count ends at 3.
    for (std::uint32_t offset = 0; offset < size; offset += kAuxChunkSize) {
        const std::uint32_t length = std::min(kAuxChunkSize, size - offset);
        pieces.values.push_back({pieceName(++count), platform::REG_BINARY, {bytes + offset, bytes + offset + length}});
    }
    if (!platform::registry::applyKeys({pieces}))
        return false;
    // If five pieces were stored before and three are written now, "ptr:4" and "ptr:5" go. The new
    // pieces are already in place, so a failed write returns earlier and leaves the old ones
    // alone.
    for (const platform::RegValue& v : platform::registry::values(pieces.path)) {
        std::uint32_t n = 0;
        const std::string text = QString::fromStdU16String(v.name).toStdString();
        if (text.rfind("ptr:", 0) == 0 && std::from_chars(text.data() + 4, text.data() + text.size(), n).ec == std::errc() && n > count)
            platform::registry::deleteValue(pieces.path, v.name);
    }
    return true;
}

// On failure in a later piece the earlier ones have already been copied to out, so the buffer is
// only meaningful when this returns true.
bool WindowState::loadAuxData(std::uint32_t size, std::u16string_view name, std::int32_t a, std::int32_t b, void* out)
{
    const std::u16string key = auxKey(a, b);
    if (size < kAuxChunkSize)
        return KtRegistry(key).ReadBinary(name, out, size);

    KtRegistry chunkKey(key + std::u16string(name));
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::uint32_t n = 0;
    for (std::uint32_t offset = 0; offset < size; offset += kAuxChunkSize) {
        const std::uint32_t length = std::min(kAuxChunkSize, size - offset);
        if (!chunkKey.ReadBinary(pieceName(++n), bytes + offset, length))
            return false;
    }
    return true;
}

void WindowState::saveDlgSize(std::u16string_view name, const QWidget* window, bool visible)
{
    platform::registry::Batch batch; // one change for the four values
    KtRegistry key(std::u16string(kUserData) + u"DlgSize\\" + std::u16string(name));
    const Rect32 rect = toRect(window->geometry());
    key.WriteBinary(u"Size", &rect, sizeof rect);
    key.WriteInt(u"Zoomed", window->isMaximized() ? 1 : 0);
    key.WriteInt(u"Iconic", window->isMinimized() ? 1 : 0);
    key.WriteInt(u"Visible", visible ? 1 : 0);
}

// The order matters: the normal geometry is set before maximising, and Visible comes last because
// showMaximized() also shows the window, which a stored 0 must hide again.
void WindowState::loadDlgSize(QWidget* window, std::u16string_view name)
{
    KtRegistry key(std::u16string(kUserData) + u"DlgSize\\" + std::u16string(name));
    Rect32 rect{};
    if (key.ReadBinary(u"Size", &rect, sizeof rect) && onSomeScreen(fromRect(rect))) {
        if (resizable(window))
            window->setGeometry(fromRect(rect));
        else
            window->setGeometry(rect.left, rect.top, window->width(), window->height());
    }
    std::int32_t value = 0;
    if (key.ReadInt(u"Zoomed", value) && value != 0)
        window->showMaximized();
    if (key.ReadInt(u"Visible", value))
        window->setVisible(value != 0);
}

bool WindowState::saveFramePlacement(const QWidget* window, std::int32_t a)
{
    const Rect32 rect = toRect(window->geometry());
    const std::int32_t iconic = window->isMinimized() ? 1 : 0;
    const std::int32_t zoomed = window->isMaximized() ? 1 : 0;
    platform::registry::Batch batch; // one change for the placement
    bool ok = saveAuxData(sizeof rect, u"Size", a, -1, &rect);
    ok = saveAuxData(sizeof iconic, u"Iconic", a, -1, &iconic);
    // While the window is minimised the Zoomed value of an earlier save is left as it was.
    if (!iconic)
        ok = saveAuxData(sizeof zoomed, u"Zoomed", a, -1, &zoomed);
    return ok;
}

bool WindowState::loadFramePlacement(QWidget* window, std::int32_t a)
{
    Rect32 rect{};
    bool restored = false;
    if (loadAuxData(sizeof rect, u"Size", a, -1, &rect)) {
        if (onSomeScreen(fromRect(rect)))
            window->setGeometry(fromRect(rect));
        // Set even when the rectangle lies off every screen and was not applied: true tells the
        // caller that a placement had been stored.
        restored = true;
    }
    std::int32_t zoomed = 0;
    if (loadAuxData(sizeof zoomed, u"Zoomed", a, -1, &zoomed) && zoomed != 0) {
        window->showMaximized();
        return true;
    }
    return restored;
}

std::u16string WindowState::hInfoName(std::u16string_view name)
{
    return name.empty() ? std::u16string(u"hInfo") : u"hInfo:[" + std::u16string(name) + u"]";
}

bool WindowState::saveHInfo(std::int32_t a, std::int32_t b, std::u16string_view name, std::int64_t handle)
{
    quonda::SymBaseW ref;
    if (handle == 0 || !lookup_ || !lookup_->describe(handle, ref))
        return false;
    // The reference is stored instead of the handle; loadHInfo has the lookup find the handle for
    // it again.
    return saveAuxData(sizeof ref, hInfoName(name), a, b, &ref);
}

std::int64_t WindowState::loadHInfo(std::int32_t a, std::int32_t b, std::u16string_view name)
{
    quonda::SymBaseW ref;
    if (!lookup_ || !loadAuxData(sizeof ref, hInfoName(name), a, b, &ref))
        return 0;
    return lookup_->find(ref);
}

void WindowState::saveHInfoList(const std::int64_t* handles, std::int32_t count, std::int32_t a, std::int32_t b)
{
    if (!handles)
        return;
    // The flag works once: after setListSaveArmed(false) the next call with a list is swallowed
    // and the one after it stores. A null list returns before this and does not use it up.
    if (!listSaveArmed_) {
        // The list of a document being rebuilt is not stored over the saved one.
        listSaveArmed_ = true;
        return;
    }
    const std::int32_t n = count > 0 ? count : 0;
    std::vector<quonda::SymBaseW> refs(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        if (!lookup_ || !lookup_->describe(handles[i], refs[static_cast<std::size_t>(i)]))
            refs[static_cast<std::size_t>(i)] = quonda::SymBaseW{};   // an entry that loads back as 0
    // At 84 bytes each, up to 3,120 references fit one value (262,080 bytes); from 3,121 on the
    // list is split into pieces.
    saveAuxData(static_cast<std::uint32_t>(refs.size() * sizeof(quonda::SymBaseW)), u"hInfoList", a, b, refs.data());
    saveAuxData(sizeof n, u"hInfoListCount", a, b, &n);
}

std::vector<std::int64_t> WindowState::loadHInfoList(std::int32_t a, std::int32_t b)
{
    std::int32_t count = 0;
    // The count is read first because it gives the exact size to ask for. The upper limit also
    // keeps the byte size, at most 8,400,000, well inside 32 bits.
    if (!loadAuxData(sizeof count, u"hInfoListCount", a, b, &count) || count <= 0 || count > kMaxListEntries)
        return {};
    std::vector<quonda::SymBaseW> refs(static_cast<std::size_t>(count));
    if (!loadAuxData(static_cast<std::uint32_t>(refs.size() * sizeof(quonda::SymBaseW)), u"hInfoList", a, b, refs.data()))
        return {};
    std::vector<std::int64_t> handles;
    handles.reserve(refs.size());
    // An empty reference yields 0 instead of being dropped, so each handle keeps the position it
    // had in the saved list.
    for (const quonda::SymBaseW& ref : refs)
        handles.push_back(lookup_ && ref.Symbol[0] ? lookup_->find(ref) : 0);
    return handles;
}

} // namespace tessel
