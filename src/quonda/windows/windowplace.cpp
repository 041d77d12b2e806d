/*
 * Saves and restores window places as a packed record in the registry, and finds the top-level
 * widget behind a window handle. Reader and writer share the record, so changing its layout makes
 * places already saved unreadable or wrong.
 */
#include "quonda/windows/windowplace.h"

#include "basic/ktregistry.h"
#include "platform/wnd.h"

#include <QWidget>

namespace quonda {

namespace {

#pragma pack(push, 1)
struct PlaceRecord {
    int32_t left, top, right, bottom;
};
#pragma pack(pop)
static_assert(sizeof(PlaceRecord) == 16);

constexpr const char16_t* kConfigKey = u"QuondaOCX\\Config";

} // namespace

bool ReadWindowPlace(const std::u16string& valueName, QRect& place)
{
    PlaceRecord r{};
    KtRegistry reg;
    // On failure `place` is left untouched, so the caller's own value stands.
    if (!reg.Open(kConfigKey) || !reg.ReadBinary(valueName, &r, sizeof r) || r.right <= r.left || r.bottom <= r.top)
        return false;
    place = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return true;
}

void WriteWindowPlace(const std::u16string& valueName, const QRect& place)
{
    // The right edge is x + width, one more than QRect::right(): x 40 and width 600 store 640.
    const PlaceRecord r{place.x(), place.y(), place.x() + place.width(), place.y() + place.height()};
    KtRegistry reg;
    if (reg.Open(kConfigKey))
        reg.WriteBinary(valueName, &r, sizeof r);
}

QWidget* TopLevelOfHandle(int64_t handle)
{
    QObject* o = platform::Wnd::fromHandle(platform::intToHandle(handle));
    while (o != nullptr && !o->isWidgetType())
        o = o->parent();
    return o != nullptr ? static_cast<QWidget*>(o)->window() : nullptr;
}

} // namespace quonda
