#pragma once
// Records of the screen-layout files. A layout file is a 24-byte header and one 48-byte record
// per segment (splitter container, cell container or pane); its proportion file, named as the
// layout file with ".pt" appended, has the same header and one 24-byte record per share.
// Every record is little-endian and packed exactly as stored; the window field of a segment
// record has no meaning on disk and is written as 0.

#include <cstdint>

namespace tessel {

#pragma pack(push, 1)

struct SegFileHeader {
    double firstMark;          // kSegFirstMark
    std::int32_t totalSize;    // count * record size + 24
    std::int32_t count;
    double secondMark;         // kSegSecondMark
};

struct SegItemRecord {
    std::int32_t window;       // run-time only
    std::int32_t width;        // ideal width of the entry's column
    std::int32_t height;       // ideal height of the entry's row
    std::int32_t column;       // in the parent's splitter
    std::int32_t row;
    std::int32_t id;           // unique; the root is 0
    std::int32_t parentId;     // -1 for the root
    std::int32_t reserved1;    // the layout editor writes -1
    std::int32_t reserved2;    // the layout editor writes -2
    std::int16_t viewType;     // kContainer, kUnset, or a view type of the owning frame
    std::int16_t padding;
    std::int32_t rows;         // rows of the entry's own splitter; 0 for a pane or cell
    std::int32_t cols;
};

struct SegProRecord {
    std::int32_t id;
    std::int32_t padding;
    double widthShare;         // per cent of the root's client width
    double heightShare;        // per cent of the root's client height
};

#pragma pack(pop)

static_assert(sizeof(SegFileHeader) == 24);
static_assert(sizeof(SegItemRecord) == 48);
static_assert(sizeof(SegProRecord) == 24);

constexpr double kSegFirstMark = 6783.8987;
constexpr double kSegSecondMark = 928767.87;

} // namespace tessel
