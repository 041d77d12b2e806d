/*
 * Keeps hit regions, pens and fonts in one process-wide table and names them by id. An id is its
 * slot's index plus one, which leaves 0 free to mean none, and the slot freed last is reused
 * first.
 */
#include "linora/handles.h"

namespace linora {

void PolygonRegion::add(const QPolygon& polygon)
{
    polygons_.push_back(polygon);
    bounds_.push_back(polygon.boundingRect());
}

bool PolygonRegion::contains(QPoint p) const
{
    // The bounding boxes turn nearly every idle line away before a polygon is tested.
    for (std::size_t i = 0; i < polygons_.size(); ++i)
        if (bounds_[i].contains(p) && polygons_[i].containsPoint(p, Qt::WindingFill))
            return true;
    return false;
}

Handles& Handles::process()
{
    static Handles table;
    return table;
}

std::uint32_t Handles::add(DrawObject object)
{
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back({});
        id = std::uint32_t(slots_.size());
    }
    slots_[id - 1] = Slot{std::move(object), true};
    ++live_;
    return id;
}

void Handles::remove(std::uint32_t id)
{
    if (id == 0 || id > slots_.size() || !slots_[id - 1].used)
        return;
    // Assigning an empty slot destroys the object at once and clears the used flag, so removing
    // the id twice cannot list it as free twice.
    slots_[id - 1] = Slot{};
    free_.push_back(id);
    --live_;
}

std::uint32_t Handles::set(std::uint32_t& id, DrawObject object)
{
    if (id != 0 && id <= slots_.size() && slots_[id - 1].used)
        slots_[id - 1].object = std::move(object);
    else
        id = add(std::move(object));
    return id;
}

} // namespace linora
