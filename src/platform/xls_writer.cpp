/*
 * Builds an .xls workbook in memory and saves it in one step. Sheets collect cells, looks and
 * merged ranges, and texts go through the owning Workbook, which stores each distinct one once and
 * hands back its index. Build() first numbers the distinct cell looks, then writes the
 * workbook-wide records, then each sheet, whose cells refer to looks and texts by those numbers.
 * compoundFile() wraps the finished stream in its container. An empty result from either means the
 * content does not fit, and Save() turns that into an error before it touches the disk.
 */
#include "platform/xls_writer.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace platform::xls {

namespace {

// Little-endian record building.
class Bytes {
public:
    void u8(unsigned v) { data_.push_back(static_cast<char>(v & 0xFF)); }
    // Low byte first: 0x0DBB is written as BB 0D. u8() masks, so higher bits of the argument are
    // dropped.
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void raw(const std::string& s) { data_ += s; }
    // Writes bare code units, with no length or terminator. A surrogate pair counts as two units,
    // just as in QString::size(), so lengths written from size() agree with the text.
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    std::size_t size() const { return data_.size(); }
    std::string& data() { return data_; }
    // Overwrites four bytes that are already there, low byte first; at + 4 must not exceed size().
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data_[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

private:
    std::string data_;
};

// The longest body one record may have. sharedStrings() and the merged ranges in Build() are split
// to stay within it.
constexpr std::size_t kMaxRecord = 8224;

// The length field has 16 bits and nothing is split here, so callers must keep the body within
// kMaxRecord.
void record(Bytes& out, unsigned type, const std::string& body)
{
    out.u16(type);
    out.u16(static_cast<unsigned>(body.size()));
    out.raw(body);
}

// The shared strings: SST, continued in CONTINUE records where it outgrows one record. Texts
// are stored as UTF-16; a text cut by a record boundary goes on after a new flags byte.
void sharedStrings(Bytes& out, const std::vector<QString>& strings, int labels)
{
    // Each element becomes one record: the first the SST, the others its CONTINUE records.
    std::vector<std::string> bodies(1);
    Bytes head;
    head.u32(static_cast<std::uint32_t>(labels));
    head.u32(static_cast<std::uint32_t>(strings.size()));
    bodies.back() = head.data();
    auto room = [&] { return kMaxRecord - bodies.back().size(); };
    for (const QString& s : strings) {
        // A text's 3-byte header must not be parted from its first character (2 bytes), so with
        // less room the text starts in a new record. No flags byte is put in front there, since
        // the text brings its own.
        if (room() < 5)   // the length, the flags and one character
            bodies.emplace_back();
        Bytes h;
        h.u16(static_cast<unsigned>(s.size()));
        h.u8(1);
        bodies.back() += h.data();
        Bytes chars;
        chars.utf16(s);
        std::string rest = chars.data();
        while (!rest.empty()) {
            // Rounded down to an even count so that no UTF-16 unit is cut in half. With 5000
            // characters as the first text, 8224 - 8 - 3 = 8213 bytes are left, so 8212 go here
            // and the other 1788 follow in the next record.
            const std::size_t fits = std::min(rest.size(), room() / 2 * 2);
            bodies.back() += rest.substr(0, fits);
            rest.erase(0, fits);
            if (!rest.empty()) {
                bodies.emplace_back(1, '\x01');
            }
        }
    }
    record(out, 0x00FC, bodies[0]);
    for (std::size_t i = 1; i < bodies.size(); ++i)
        record(out, 0x003C, bodies[i]);
}

std::string bof(unsigned kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    return b.data();
}

std::string font()
{
    Bytes b;
    b.u16(200);      // 10 points
    b.u16(0);
    b.u16(0x7FFF);   // the window text colour
    b.u16(400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    const QString name = QStringLiteral("Arial");
    b.u8(static_cast<unsigned>(name.size()));
    b.u8(1);
    b.utf16(name);
    return b.data();
}

// The look of a cell, which one XF record describes.
struct Format {
    int hAlign, vAlign;
    Sheet::Edge left, right, top, bottom;
    int fill;
    auto key() const
    {
        return std::tuple(hAlign, vAlign, left.style, left.colour, right.style, right.colour, top.style, top.colour,
                          bottom.style, bottom.colour, fill);
    }
    bool operator<(const Format& o) const { return key() < o.key(); }
};

Format formatOf(const Sheet::Cell& c)
{
    return Format{c.hAlign, c.vAlign, c.left, c.right, c.top, c.bottom, c.fill};
}

// Packs a look into bit fields, masking each value to its width. The style flag selects the
// variant for the leading style formats.
std::string xf(bool style, const Format& f)
{
    Bytes b;
    b.u16(0);
    b.u16(0);
    b.u16(style ? 0xFFF5 : 0x0001);
    // Horizontal alignment in the low bits, vertical from bit 4: centred both ways gives 2 | 1 <<
    // 4 = 0x12.
    b.u8(static_cast<unsigned>((f.hAlign & 7) | ((f.vAlign & 7) << 4)));
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0xF8);
    // Four line styles of 4 bits, then the left and right colours of 7 bits; the top and bottom
    // colours go into border2. A thin black box on all sides (style 1, palette index 8) gives
    // 0x04081111.
    const std::uint32_t border1 = std::uint32_t(f.left.style & 15) | std::uint32_t(f.right.style & 15) << 4 |
                                  std::uint32_t(f.top.style & 15) << 8 | std::uint32_t(f.bottom.style & 15) << 12 |
                                  std::uint32_t(f.left.colour & 127) << 16 | std::uint32_t(f.right.colour & 127) << 23;
    const bool solid = f.fill >= 0;
    const std::uint32_t border2 = std::uint32_t(f.top.colour & 127) | std::uint32_t(f.bottom.colour & 127) << 7 |
                                  std::uint32_t(solid ? 1 : 0) << 26;
    b.u32(border1);
    b.u32(border2);
    // The fill colour sits in the low 7 bits, with 64 in its place when there is no fill.
    // LightYellow, index 43, gives 43 | 65 << 7 = 0x20AB.
    b.u16(static_cast<unsigned>((solid ? f.fill : 64) | (65 << 7)));
    return b.data();
}

// The length is a single byte, so the text must have at most 255 UTF-16 units.
std::string shortText(const QString& s)
{
    Bytes b;
    b.u8(static_cast<unsigned>(s.size()));
    b.u8(1);
    b.utf16(s);
    return b.data();
}

// The compound file around one stream named "Workbook" (512-byte sectors, no mini stream: the
// stream is padded to 4096 bytes).
QByteArray compoundFile(std::string stream)
{
    // Sectors are numbered after the 512-byte header: the stream from 0, then one directory
    // sector, then the sector table (FAT). A stream of 8 sectors has its directory in sector 8 and
    // its FAT in sector 9, 5632 bytes in all.
    constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    // Taken after the padding to 4096 but before the rounding to whole sectors, so the directory
    // does not count the filler of the last sector.
    const std::uint32_t streamSize = static_cast<std::uint32_t>(stream.size());
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    const std::uint32_t streamSectors = static_cast<std::uint32_t>(stream.size() / 512);
    std::uint32_t fatSectors = 1;
    // The FAT must also describe itself and the directory, at 128 entries a sector, so its size is
    // found by growing it until it fits. 126 stream sectors need one FAT sector (126 + 1 + 1 =
    // 128), 127 need two.
    while ((streamSectors + 1 + fatSectors + 127) / 128 > fatSectors)
        ++fatSectors;
    // The header has room for 109 FAT sector numbers and no further list is written, which limits
    // the stream to 109 * 128 - 110 = 13842 sectors, about 7 MB.
    if (fatSectors > 109)
        return {};
    const std::uint32_t directory = streamSectors, firstFat = streamSectors + 1;

    Bytes header;
    header.raw(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    header.raw(std::string(16, '\0'));
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);
    header.u16(6);
    header.raw(std::string(6, '\0'));
    header.u32(0);
    header.u32(fatSectors);
    header.u32(directory);
    header.u32(0);
    header.u32(4096);
    header.u32(kEnd);
    header.u32(0);
    header.u32(kEnd);
    header.u32(0);
    // The fields above take 76 bytes; these 109 numbers of 4 bytes fill the header to exactly 512.
    for (std::uint32_t i = 0; i < 109; ++i)
        header.u32(i < fatSectors ? firstFat + i : kFree);

    Bytes dir;
    // Each entry is 128 bytes, so the four below fill one sector. The name is zero-padded to 64
    // bytes and its stored length is in bytes with the terminator: "Workbook" gives (8 + 1) * 2 =
    // 18.
    auto entry = [&dir](const QString& name, unsigned type, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
        const std::size_t from = dir.size();
        dir.utf16(name);
        dir.data().resize(from + 64, '\0');
        dir.u16(name.isEmpty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
        dir.u8(type);
        dir.u8(type == 0 ? 0 : 1);
        dir.u32(0xFFFFFFFF);
        dir.u32(0xFFFFFFFF);
        dir.u32(child);
        dir.raw(std::string(16 + 4 + 16, '\0'));
        dir.u32(start);
        dir.u32(size);
        dir.u32(0);
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, streamSize);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    Bytes fat;
    // Each stream sector names the next one and the last ends the chain.
    for (std::uint32_t s = 0; s < streamSectors; ++s)
        fat.u32(s + 1 < streamSectors ? s + 1 : kEnd);
    fat.u32(kEnd);
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat.u32(kFatSector);
    // The 0xFF filler reads as kFree in the unused entries.
    fat.data().resize(std::size_t(fatSectors) * 512, '\xFF');

    std::string file = header.data();
    file.resize(512, '\0');
    file += stream;
    file += dir.data();
    file += fat.data();
    return QByteArray(file.data(), qsizetype(file.size()));
}

} // namespace

int paletteIndex(int colour)
{
    switch (colour) {
    case Black: return 8;
    case Turquoise: return 40;
    case LightYellow: return 43;
    case White: return 9;
    default: return -1;
    }
}

// Needs a sheet made by AddSheet(), which sets book_. Labelling a cell again replaces its text and
// keeps its look; labels_ still goes up, as it counts calls, not distinct texts.
Sheet::Cell& Sheet::Label(int row, int column, const QString& text)
{
    Cell& c = cell(row, column);
    c.text = book_->intern(text);
    ++book_->labels_;
    return c;
}

void Sheet::Merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // Stored as rows first, then columns, the order Build() writes them in: Merge(0, 1, 2, 3) is
    // kept as {0, 2, 1, 3}.
    merges_.push_back({firstRow, lastRow, firstColumn, lastColumn});
}

// Sets only the outer edges, so a corner cell gets two and a one-cell range all four. cell()
// creates cells that do not exist yet, and these are later written as blanks that carry the look.
void Sheet::outline(int firstRow, int firstColumn, int lastRow, int lastColumn, Edge edge)
{
    for (int c = firstColumn; c <= lastColumn; ++c) {
        cell(firstRow, c).top = edge;
        cell(lastRow, c).bottom = edge;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        cell(r, firstColumn).left = edge;
        cell(r, lastColumn).right = edge;
    }
}

bool Sheet::Box(int firstRow, int firstColumn, int lastRow, int lastColumn, int borderStyle, int fillStyle,
                int borderColour, int fillColour)
{
    // Both colours are checked before any cell changes, so false leaves the sheet as it was. The
    // fill colour must be a known one even when the fill style asks for no fill.
    const int border = paletteIndex(borderColour), fill = paletteIndex(fillColour);
    if (border < 0 || fill < 0)
        return false;
    if (fillStyle == 1)
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstColumn; c <= lastColumn; ++c)
                cell(r, c).fill = fill;
    outline(firstRow, firstColumn, lastRow, lastColumn, Edge{borderStyle, border});
    return true;
}

bool Sheet::Outline(int firstRow, int firstColumn, int lastRow, int lastColumn, int borderStyle, int borderColour)
{
    const int border = paletteIndex(borderColour);
    if (border < 0)
        return false;
    outline(firstRow, firstColumn, lastRow, lastColumn, Edge{borderStyle, border});
    return true;
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Sheet& Workbook::AddSheet(const QString& name)
{
    // Sheets are held by pointer, so the returned reference stays valid as more are added, for as
    // long as the workbook lives.
    sheets_.push_back(std::make_unique<Sheet>(name));
    sheets_.back()->book_ = this;
    return *sheets_.back();
}

int Workbook::intern(const QString& text)
{
    // The next free index is used only when the text is new; a repeated text keeps its first one.
    // The index is also the text's place in strings_, so both must grow together.
    const auto [it, added] = stringIndex_.emplace(text, static_cast<int>(strings_.size()));
    if (added)
        strings_.push_back(text);
    return it->second;
}

QByteArray Workbook::Build() const
{
    // The cell formats: 16 style formats, the default cell format (15 of them) and one for
    // every look the cells use.
    std::map<Format, int> formats;
    std::vector<Format> cellFormats;
    const Format plain{0, 2, {}, {}, {}, {}, -1};
    for (const auto& sheet : sheets_)
        for (const auto& [at, c] : sheet->cells()) {
            const Format f = formatOf(c);
            // XF records are numbered in the order written: 15 style formats take 0 to 14 and the
            // default cell format 15, so the first distinct look gets 16 and the next 17. The
            // records below must keep this order and count.
            if (formats.emplace(f, 16 + static_cast<int>(cellFormats.size())).second)
                cellFormats.push_back(f);
        }

    Bytes out;
    record(out, 0x0809, bof(0x0005));
    {
        Bytes b;
        b.u16(1200);
        record(out, 0x0042, b.data());
    }
    {
        Bytes b;   // the window: position, size, first sheet shown
        b.u16(0);
        b.u16(0);
        b.u16(0x3A5C);
        b.u16(0x2328);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(600);
        record(out, 0x003D, b.data());
    }
    for (int i = 0; i < 5; ++i)
        record(out, 0x0031, font());
    for (int i = 0; i < 15; ++i)
        record(out, 0x00E0, xf(true, plain));
    record(out, 0x00E0, xf(false, plain));
    for (const Format& f : cellFormats)
        record(out, 0x00E0, xf(false, f));
    {
        Bytes b;   // the "Normal" style
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(out, 0x0293, b.data());
    }
    std::vector<std::size_t> sheetOffsets;
    for (const auto& sheet : sheets_) {
        Bytes b;
        b.u32(0);
        b.u8(0);
        b.u8(0);
        b.raw(shortText(sheet->name()));
        // The sheet's position is not known yet, so a zero stands in its place. The offset skips
        // the record's 4-byte type and length and is patched when the sheet begins.
        sheetOffsets.push_back(out.size() + 4);
        record(out, 0x0085, b.data());
    }
    sharedStrings(out, strings_, labels_);
    record(out, 0x000A, {});

    for (std::size_t s = 0; s < sheets_.size(); ++s) {
        const Sheet& sheet = *sheets_[s];
        out.patch32(sheetOffsets[s], static_cast<std::uint32_t>(out.size()));
        record(out, 0x0809, bof(0x0010));
        // These values make an empty sheet's extent 0 to 0, because the ends are written as one
        // past the last. Cells are sorted by row and then column, so the rows come from the first
        // and last cell, but columns need the full pass.
        int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
        if (!sheet.cells().empty()) {
            firstRow = sheet.cells().begin()->first.first;
            lastRow = sheet.cells().rbegin()->first.first;
            firstColumn = 255;
            for (const auto& [at, c] : sheet.cells()) {
                firstColumn = std::min(firstColumn, at.second);
                lastColumn = std::max(lastColumn, at.second);
            }
        }
        {
            Bytes b;
            b.u32(static_cast<std::uint32_t>(firstRow));
            b.u32(static_cast<std::uint32_t>(lastRow + 1));
            b.u16(static_cast<unsigned>(firstColumn));
            b.u16(static_cast<unsigned>(lastColumn + 1));
            b.u16(0);
            record(out, 0x0200, b.data());
        }
        {
            Bytes b;
            b.u16(s == 0 ? 0x06B6 : 0x00B6);
            b.u16(0);
            b.u16(0);
            b.u32(64);
            b.u16(0);
            b.u16(0);
            b.u32(0);
            record(out, 0x023E, b.data());
        }
        for (const auto& [at, c] : sheet.cells()) {
            // The highest row and column the format can address; a cell beyond them fails the
            // whole workbook rather than being left out.
            if (at.first > 65535 || at.second > 255)
                return {};
            Bytes b;
            b.u16(static_cast<unsigned>(at.first));
            b.u16(static_cast<unsigned>(at.second));
            // Always found, since the numbering pass at the top went over the same cells.
            b.u16(static_cast<unsigned>(formats.at(formatOf(c))));
            // Cells without text, such as the inside of a filled box, still need a record to carry
            // their look.
            if (c.text >= 0) {
                b.u32(static_cast<std::uint32_t>(c.text));
                record(out, 0x00FD, b.data());
            } else {
                record(out, 0x0201, b.data());
            }
        }
        // At most 1026 ranges a record: 2 + 1026 * 8 = 8210 bytes, within kMaxRecord.
        for (std::size_t from = 0; from < sheet.merges().size(); from += 1026) {
            const std::size_t count = std::min<std::size_t>(1026, sheet.merges().size() - from);
            Bytes b;
            b.u16(static_cast<unsigned>(count));
            for (std::size_t i = from; i < from + count; ++i)
                for (int v : sheet.merges()[i])
                    b.u16(static_cast<unsigned>(v));
            record(out, 0x00E5, b.data());
        }
        record(out, 0x000A, {});
    }
    return compoundFile(std::move(out.data()));
}

bool Workbook::Save(const QString& path, QString* error) const
{
    const QByteArray bytes = Build();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Even a workbook without cells yields a padded, non-empty file, so empty can only mean
    // failure.
    if (bytes.isEmpty())
        return fail(QStringLiteral("the workbook is too large for the format"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is fetched first so that it describes the write and not the cancelling.
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace platform::xls
