#pragma once
// Reads an .xls file back with the python3-xlrd reader (tools/tests: xls_dump.py) and gives its
// sheets, cells, merged ranges and cell formats.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <optional>

namespace xlstest {

// The python that has the reader: the system's own first.
inline QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// The workbook as xlrd sees it; nullopt with the reader's complaint in `error`.
inline std::optional<QJsonObject> readBack(const QString& path, QString* error = nullptr)
{
    QProcess p;
    p.start(python(), {qEnvironmentVariable("TESSEL_SOURCE_DIR") + QStringLiteral("/src/platform/tests/xls_dump.py"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The text and the format of a cell of the first sheet, or none.
struct CellSeen {
    QString text;
    QJsonObject format;
};
inline std::optional<CellSeen> cellAt(const QJsonObject& book, int row, int column)
{
    const QJsonArray cells = book["sheets"].toArray()[0].toObject()["cells"].toArray();
    for (const QJsonValue& v : cells) {
        const QJsonArray c = v.toArray();
        if (c[0].toInt() == row && c[1].toInt() == column)
            return CellSeen{c[2].toString(), book["formats"].toArray()[c[3].toInt()].toObject()};
    }
    return std::nullopt;
}

// [style, colour] of an edge, [pattern, colour] of the fill.
inline std::pair<int, int> pairOf(const QJsonObject& format, const char* key)
{
    const QJsonArray a = format[QLatin1String(key)].toArray();
    return {a[0].toInt(), a[1].toInt()};
}

} // namespace xlstest
