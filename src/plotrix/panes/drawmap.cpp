/*
 * Creates, replaces and releases what the panes of one chart share, and gives bounds-checked
 * access to the palette. CreateMemDC builds the set and marks this pane as its owner; the
 * destructor frees it only for an owner, so panes holding borrowed pointers leave it alone.
 * Colours have to be set first, because RebuildPens derives pens and brushes from m_ColList.
 * LoadDataFile turns each record into a bar through barOfRecord and swaps the new array in after
 * the last one has passed.
 */
#include "plotrix/panes/drawmap.h"

#include "platform/dc_shapes.h"
#include "platform/messagebox.h"

#include <QFile>

#include <memory>

namespace plotrix {

namespace {

// One record of a pane data file.
#pragma pack(push, 1)
struct DataFileRecord {
    int32_t Date; // yyyymmdd
    int32_t Open, High, Low, Close; // price x 100
    float Amount;
    uint32_t Volume;
    uint8_t Unused[4];
};
#pragma pack(pop)
static_assert(sizeof(DataFileRecord) == 32);

// The bar of a record, or false for a date that is no calendar day from 1900 on.
bool barOfRecord(const DataFileRecord& r, _KLINEDATA& bar)
{
    bar = _KLINEDATA{};
    bar.Open = r.Open / 100.0;
    bar.High = r.High / 100.0;
    bar.Low = r.Low / 100.0;
    bar.Close = r.Close / 100.0;
    bar.Amount = r.Amount;
    bar.Volume = r.Volume;
    bar.Trend = barTrend(bar.Open, bar.Close);
    // Date 20240315 splits into 2024, 315 / 100 = 3 and 15. The ranges are checked before the
    // casts to uint16_t, which would otherwise wrap; 20240431 passes that check and is left to the
    // time conversion below.
    const int year = r.Date / 10000, month = r.Date % 10000 / 100, day = r.Date % 100;
    if (year < 1900 || year > 65535 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    bar.Time.Year = uint16_t(year);
    bar.Time.Month = uint16_t(month);
    bar.Time.Day = uint16_t(day);
    const int64_t midnight = barTimeToTime64(bar.Time);
    BarTime local;
    if (midnight == 0 || !time64ToBarTime(midnight, local))
        return false;
    // The record carries no weekday, so it is taken from the round trip through the 64-bit time.
    bar.Time.DayOfWeek = local.DayOfWeek;
    return true;
}

const QPen& blackPen()
{
    // Static, because pen() hands it out by reference and it must outlive the call.
    static const QPen pen = platform::makePen(0);
    return pen;
}

} // namespace

DrawMap::~DrawMap()
{
    if (m_IsOwner)
        FreeResources();
}

void DrawMap::FreeResources()
{
    delete[] m_BarData;
    delete m_MemDC;
    delete m_PenList;
    delete m_ColList;
    delete m_BrushList;
    delete m_FontList;
    m_BarData = nullptr;
    m_MemDC = nullptr;
    m_PenList = nullptr;
    m_ColList = nullptr;
    m_BrushList = nullptr;
    m_FontList = nullptr;
}

void DrawMap::SetBars(int32_t count, const _KLINEDATA* source)
{
    // The old array goes before the copy is made, so `source` must not point into it. Panes that
    // borrowed its address need the new one.
    delete[] m_BarData;
    m_BarData = nullptr;
    if (count > 0) {
        m_BarData = new _KLINEDATA[size_t(count)];
        std::copy_n(source, count, m_BarData);
    }
}

bool DrawMap::CreateMemDC()
{
    FreeResources();
    m_BarData = new _KLINEDATA[1]{};
    m_PenList = new PenGroups;
    m_ColList = new ColorGroups;
    m_BrushList = new BrushList;
    m_FontList = new FontList;
    m_IsOwner = 1;
    SetDefaultColors();
    RebuildPens();

    if (platform::MemoryDc::desktopSize().isEmpty())
        platform::messageBox(nullptr, u"CreateDC-Error");
    // The image grows to the client area at the first paint of the chart (a desktop-sized one
    // for every chart held 8 MB each, most of it never drawn on).
    m_MemDC = new platform::MemoryDc(QSize(1, 1));
    if (!m_MemDC->valid()) {
        platform::messageBox(nullptr, u"CreateCompatibleDC-Error");
        delete m_MemDC;
        m_MemDC = nullptr;
        return true;
    }
    m_TextHeight = m_MemDC->dc().textExtent(QStringLiteral("-999999")).height();
    return true;
}

void DrawMap::SetDefaultColors()
{
    if (m_ColList)
        *m_ColList = defaultColors();
}

void DrawMap::RebuildPens()
{
    if (!m_ColList)
        return;
    if (m_PenList)
        *m_PenList = makePens(*m_ColList);
    if (m_BrushList)
        *m_BrushList = makeBrushes(*m_ColList);
}

platform::COLORREF DrawMap::color(int g, int i) const
{
    // Negative indices are refused before the casts to size_t, and g is checked before the size of
    // its group is read.
    if (!m_ColList || g < 0 || size_t(g) >= m_ColList->size() || i < 0 || size_t(i) >= (*m_ColList)[size_t(g)].size())
        return 0;
    return (*m_ColList)[size_t(g)][size_t(i)];
}

const QPen& DrawMap::pen(int g, int i) const
{
    if (!m_PenList || g < 0 || size_t(g) >= m_PenList->size() || i < 0 || size_t(i) >= (*m_PenList)[size_t(g)].size())
        return blackPen();
    return (*m_PenList)[size_t(g)][size_t(i)];
}

bool DrawMap::LoadDataFile(const std::u16string& path)
{
    QFile file(QString::fromStdU16String(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole records only: 70 bytes give 2, and the last 6 are ignored. A file below 32 bytes loads
    // as no bars.
    const qint64 count = file.size() / qint64(sizeof(DataFileRecord));
    if (count > INT32_MAX)
        return false;
    // Read into a new array: a failed load keeps the bars the pane had.
    std::unique_ptr<_KLINEDATA[]> bars(new _KLINEDATA[size_t(count)]);
    for (qint64 i = 0; i < count; ++i) {
        DataFileRecord record;
        if (file.read(reinterpret_cast<char*>(&record), sizeof record) != qint64(sizeof record))
            return false;
        if (!barOfRecord(record, bars[size_t(i)]))
            return false;
    }
    delete[] m_BarData;
    m_BarData = bars.release();
    m_BarCount = int32_t(count);
    return true;
}

} // namespace plotrix
