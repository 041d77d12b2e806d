// The panel's files: the colour and font skin (in the skin container), the column files and the
// report file. Every reader takes a file only when all of it is within its bytes, so a short or
// damaged file leaves the panel as it was; writers go through a temporary file.
#include "plotrix/quotelist/quotelist_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "plotrix/common/skinpayload.h"

#include "platform/chinese.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace plotrix {

namespace {

// A column is at most this wide (wider than any screen): the widths of all the columns a
// file can hold add up within int.
constexpr int32_t kMaxColumnWidth = 8192;

QString qPath(const std::u16string& p)
{
    return QString::fromUtf16(p.data(), qsizetype(p.size()));
}

bool writeFile(const std::u16string& path, const std::vector<uint8_t>& bytes)
{
    QSaveFile f(qPath(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return f.commit();
}

// A column as it is taken from a file: its title cut to the field, in the interface language
// where it is the catalogue's, converted to the interface language's Chinese script.
void takeColumn(_FIELDN& c, uint16_t lcid, bool traditional)
{
    const std::u16string title = ShownTitle(c, lcid);
    copyText(c.title, traditional ? platform::toTraditionalChinese(title) : platform::toSimplifiedChinese(title));
    if (c.kind > kTextCell)
        c.kind = kTextCell;
}

} // namespace

bool QuoteListEngine::SaveColFont(const std::u16string& path) const
{
    if (colors_.empty() && pairs_.empty() && logFonts_.empty())
        return false;
    std::vector<uint8_t> payload;
    appendList(payload, colors_);
    appendList(payload, pairs_);
    appendList(payload, logFonts_);
    return ColFontFile::Save(path, payload);
}

bool QuoteListEngine::LoadColFont(const std::u16string& path)
{
    if (sw.busy)
        return false;
    ColFontFile file;
    if (!file.Load(path))
        return false;
    ByteReader in(file.Payload());
    std::vector<platform::COLORREF> colors;
    std::vector<_DCOLOR> pairs;
    std::vector<platform::LOGFONTW> fonts;
    if (!readList(in, colors) || !readList(in, pairs) || !readList(in, fonts) || !SkinFontsInRange(fonts))
        return false;
    if (fonts.empty()) // every column needs font 0
        fonts.push_back(logFonts_.empty() ? platform::LOGFONTW{} : logFonts_[0]);
    for (platform::LOGFONTW& lf : fonts)
        lf.lfFaceName[31] = u'\0';
    colors_ = std::move(colors);
    pairs_ = std::move(pairs);
    logFonts_ = std::move(fonts);
    makeFonts();
    zeroWidths();
    return true;
}

bool QuoteListEngine::SaveField(const std::u16string& path) const
{
    std::vector<uint8_t> out;
    appendList(out, colsA_);
    appendBytes(out, centre_);
    appendList(out, colsB_);
    return writeFile(path, out);
}

bool QuoteListEngine::LoadField(const std::u16string& path)
{
    QFile f(qPath(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxColumnFile)
        return false;
    if (sw.busy)
        return false;
    const QByteArray bytes = f.readAll();
    ByteReader in(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    std::vector<_FIELDN> left, right;
    _FIELDN centre = centre_;
    if (!readList(in, left))
        return false;
    // A file may end after its left columns, or after its centre column.
    if (in.remaining() > 0 && (!in.read(centre) || (in.remaining() > 0 && !readList(in, right))))
        return false;
    // The header and the rows are laid out by adding up the widths.
    const auto outOfReach = [](const _FIELDN& c) { return c.width < 0 || c.width > kMaxColumnWidth; };
    if (std::any_of(left.begin(), left.end(), outOfReach) || std::any_of(right.begin(), right.end(), outOfReach) ||
        outOfReach(centre)) {
        qWarning().noquote() << QStringLiteral("column file %1 refused: a column is not 0 to %2 pixels wide")
                                    .arg(qPath(path)).arg(kMaxColumnWidth);
        return false;
    }
    if (!ClearAll())
        return false;
    const bool traditional = texts_.IsTraditional();
    for (_FIELDN& c : left)
        takeColumn(c, texts_.Lcid(), traditional);
    for (_FIELDN& c : right)
        takeColumn(c, texts_.Lcid(), traditional);
    takeColumn(centre, texts_.Lcid(), traditional);
    colsA_ = std::move(left);
    colsB_ = std::move(right);
    centre_ = centre;
    return true;
}

bool QuoteListEngine::SaveReport(const std::u16string& path) const
{
    std::vector<uint8_t> out;
    appendBytes(out, uint8_t(sw.tLayout ? 1 : 0));
    for (int32_t v : {rowHeight_, rowCount_, pageCount_, curPage_, rowsPerPage_, selRow_, int32_t(selSide_)})
        appendBytes(out, v);
    appendList(out, colsA_);
    appendList(out, colsB_);
    appendBytes(out, centre_);
    appendList(out, symA_);
    appendList(out, symB_);
    for (const std::vector<Cells>* rows : {&cellsA_, &cellsB_}) {
        appendBytes(out, int32_t(rows->size()));
        appendBytes(out, int32_t(rows->empty() ? 0 : (*rows)[0].size()));
        for (const Cells& row : *rows)
            for (const _QUOTEDATAN_S& cell : row)
                appendBytes(out, cell);
    }
    appendList(out, centreCells_);
    return writeFile(path, out);
}

} // namespace plotrix
