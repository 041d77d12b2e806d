// demo-layouts: the screen layouts of the demo run.
//
//   demo-layouts <layout folder>
//
// Writes UserSeg1.dat to UserSeg4.dat into the folder (the user data root's Quote/Config/),
// each a standard screen of three bands of three panes, every pane with a view, with the default
// copies ".def" and ".pt.def" that "restore the default layout" copies back. A layout the user
// changed is kept; one still as an earlier run wrote it (equal to its default copies) takes the
// new default, and the default copies are written anew. Also writes TechSeg.dat, the layout every chart
// window starts from: the K-line chart over five indicator charts (unless the user has one).
#include "tessel/child/view_types.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <map>

namespace {

// Pane id -> view type of each demo layout (panes not named stay unset).
const std::map<int, int> kLayouts[4] = {
    // A quote list, five levels, trade details; intraday, K-line, price and volume; news,
    // sector strength, market statistics.
    {{5, 1}, {6, 2}, {7, 5}, {9, 11}, {10, 12}, {11, 6}, {13, 13}, {14, 14}, {15, 15}},
    // Charts beside the order panes.
    {{5, 11}, {6, 12}, {7, 2}, {9, 1}, {10, 8}, {11, 9}, {13, 5}, {14, 6}, {15, 7}},
    // A band of charts with the six-market intraday view; a band of quotes with the distinct
    // quote board; the class's change-percent bars (intensity), trade details, price and volume.
    {{5, 11}, {6, 12}, {7, 16}, {9, 1}, {10, 17}, {11, 5}, {13, 14}, {14, 2}, {15, 6}},
    // The market at a glance: the six-market view, intensity and market statistics; a quote
    // list with the distinct quote board and the intraday chart; news, K-line and trade details.
    {{5, 16}, {6, 14}, {7, 15}, {9, 1}, {10, 17}, {11, 11}, {13, 13}, {14, 12}, {15, 5}},
};

bool sameBytes(const QString& a, const QString& b)
{
    QFile x(a), y(b);
    return x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly) && x.readAll() == y.readAll();
}

bool write(const QString& path, const std::map<int, int>& types, bool keepExisting)
{
    // Read before the default copies are written anew.
    const bool asWritten = sameBytes(path, path + QStringLiteral(".def")) &&
                           sameBytes(path + QStringLiteral(".pt"), path + QStringLiteral(".pt.def"));
    tessel::SegLayout layout;
    layout.BuildStandardScreen();
    for (const auto& [id, type] : types)
        layout.find(id)->viewType = std::int16_t(type);
    bool ok = layout.Save(path + QStringLiteral(".def"));
    // Equal shares: each band a third of the height, each pane a third of the width.
    const QString shares = path + QStringLiteral(".pt.def");
    {
        QFile out(shares);
        std::vector<tessel::SegProRecord> records;
        for (const tessel::_SEGITEM& s : layout.items())
            if (s.id != 0 && s.parentId != -1 && !s.isSplitterContainer())
                records.push_back({s.id, 0, s.parentId == 0 ? 100.0 : 100.0 / 3, 100.0 / 3});
        const tessel::SegFileHeader h{tessel::kSegFirstMark, std::int32_t(records.size() * 24 + 24), std::int32_t(records.size()),
                                      tessel::kSegSecondMark};
        ok = ok && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             out.write(reinterpret_cast<const char*>(&h), sizeof h) == qint64(sizeof h) &&
             out.write(reinterpret_cast<const char*>(records.data()), qint64(records.size() * sizeof(tessel::SegProRecord))) ==
                 qint64(records.size() * sizeof(tessel::SegProRecord));
    }
    if (keepExisting && QFile::exists(path) && !asWritten)
        return ok;
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pt"));
    return ok && QFile::copy(path + QStringLiteral(".def"), path) && QFile::copy(shares, path + QStringLiteral(".pt"));
}

// The K-line chart over five indicator charts; the window shows as many rows as its layout
// command asks (four at the first opening).
bool writeChartWindow(const QString& path)
{
    if (QFile::exists(path))
        return true;
    tessel::SegLayout layout;
    tessel::BuildChartRows(layout, 6);
    return layout.Save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-layouts <layout folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "demo-layouts: cannot create %s\n", argv[1]);
        return 1;
    }
    for (int n = 1; n <= 4; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("UserSeg%1.dat").arg(n));
        if (!write(path, kLayouts[n - 1], true)) {
            std::fprintf(stderr, "demo-layouts: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString chart = QDir(folder).filePath(QStringLiteral("TechSeg.dat"));
    if (!writeChartWindow(chart)) {
        std::fprintf(stderr, "demo-layouts: cannot write %s\n", qPrintable(chart));
        return 1;
    }
    return 0;
}
