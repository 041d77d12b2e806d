#pragma once
// The library's drawing objects, kept in one per-process table and named in the line records by
// 32-bit ids (the records' handle slots are 32 bits wide and are saved byte for byte). Id 0 is
// no object. An id is never given out twice while its object lives; a freed slot is reused.

#include "linora/lineinfo.h"

#include <QFont>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <variant>
#include <vector>

namespace linora {

// A hit region: the union of polygons (winding fill) around what a painter drew last.
class PolygonRegion {
public:
    void add(const QPolygon& polygon);
    bool contains(QPoint p) const;
    bool empty() const { return polygons_.empty(); }
    const std::vector<QPolygon>& polygons() const { return polygons_; }

private:
    std::vector<QPolygon> polygons_;
    std::vector<QRect> bounds_;
};

struct Pen {
    COLORREF color = 0;
    std::int32_t width = 1;
};

using DrawObject = std::variant<PolygonRegion, Pen, QFont>;

class Handles {
public:
    static Handles& process();

    std::uint32_t add(DrawObject object);
    // The object of an id, or null when the id names none of that kind.
    template <class T>
    T* get(std::uint32_t id)
    {
        if (id == 0 || id > slots_.size() || !slots_[id - 1].used)
            return nullptr;
        return std::get_if<T>(&slots_[id - 1].object);
    }
    void remove(std::uint32_t id);
    // Replaces the object at `id` (or makes a new one when id is 0 or gone); the id kept.
    std::uint32_t set(std::uint32_t& id, DrawObject object);
    std::size_t live() const { return live_; }

private:
    struct Slot {
        DrawObject object;
        bool used = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

} // namespace linora
