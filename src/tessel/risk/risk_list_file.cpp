/*
 * Reads a list of commodities from a text file into records, in file order. ReadRiskList splits
 * the text and trims each line, and parseLine checks the fields and builds the record. A bad line
 * costs only itself: it is logged and the reading goes on.
 */
#include "tessel/risk/risk_list_file.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace tessel {

namespace {

constexpr qint64 kMaxFileSize = 1 << 20;

// A line as a record, or nothing when it is not "main#sub#code" with a usable code.
std::optional<quonda::SymBaseW> parseLine(const QString& line)
{
    const QStringList fields = line.split(u'#');
    // Empty fields are kept by the split, so "1##2330" passes this test and fails at the number
    // conversion instead.
    if (fields.size() != 3)
        return std::nullopt;
    bool mainOk = false, subOk = false;
    const uint mainExch = fields[0].trimmed().toUInt(&mainOk);
    const uint subExch = fields[1].trimmed().toUInt(&subOk);
    const std::u16string code = fields[2].trimmed().toStdU16String();
    quonda::SymBaseW record;
    // The range must be checked before the casts below: 70000 would otherwise be cut to 4464.
    if (!mainOk || !subOk || mainExch > 0xFFFF || subExch > 0xFFFF || !RiskCodeUsable(code) ||
        !record.setSymbol(code))
        return std::nullopt;
    record.mExch = std::uint16_t(mainExch);
    record.sExch = std::uint16_t(subExch);
    return record;
}

} // namespace

bool RiskCodeUsable(std::u16string_view code)
{
    if (code.empty() || code == u"." || code == u".." || code.size() > 39)
        return false;
    for (const char16_t c : code)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\')
            return false;
    return true;
}

std::optional<std::vector<quonda::SymBaseW>> ReadRiskList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(kMaxFileSize));
    std::vector<quonda::SymBaseW> out;
    int number = 0;
    for (const QString& raw : text.split(u'\n')) {
        // Counted before blank lines are skipped, so the logged number matches the line in the
        // file.
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (const std::optional<quonda::SymBaseW> record = parseLine(line))
            out.push_back(*record);
        else
            qWarning("risk list %s: line %d skipped: %s", qUtf8Printable(path), number, qUtf8Printable(line.left(80)));
    }
    return out;
}

} // namespace tessel
