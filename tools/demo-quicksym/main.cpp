// demo-quicksym: the strategy windows' quick symbols of the demo run.
//
//   demo-quicksym <trading control data folder>
//
// Writes "<folder>/Order/QuickSym/QuickSym.dat" (808-byte records: UTF-16 code at byte 400,
// main and sub exchange at 800 and 802) with a few stocks and futures of the demo market that
// scripts/run-demo serves (quote-sim --market --today): the strategy window's quick-symbol
// buttons then pick them. A file that exists already is the user's and stays as it is.
#include "universe.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr int kRecordSize = 808;
constexpr int kStocks = 6;
constexpr int kFutures = 6;

QByteArray record(const quotesim::USymbol& u)
{
    QByteArray r(kRecordSize, '\0');
    const QString code = QString::fromLatin1(u.code);
    for (int i = 0; i < code.size() && i < 199; ++i) {
        const char16_t c = code.at(i).unicode();
        r[400 + 2 * i] = char(c & 0xFF);
        r[400 + 2 * i + 1] = char(c >> 8);
    }
    const auto put16 = [&r](int at, int value) {
        r[at] = char(value & 0xFF);
        r[at + 1] = char((value >> 8) & 0xFF);
    };
    put16(800, u.exch);
    put16(802, u.sexc < 0 ? 0xFFFF : u.sexc);   // no sub exchange: any
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-quicksym <trading control data folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/Order/QuickSym";
    const QString path = folder + "/QuickSym.dat";
    if (QFile::exists(path))
        return 0;
    quotesim::UniverseOptions options;
    options.start = quotesim::TimeOfDate(quotesim::LastWeekday(QDate::currentDate()));
    const quotesim::Universe market(options);
    // Stocks first, futures after them: the last record takes the first button.
    QByteArray stocks, futures;
    int nStocks = 0, nFutures = 0;
    for (const quotesim::USymbol& u : market.symbols()) {
        if (u.deleted)
            continue;
        if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && nStocks < kStocks) {
            stocks += record(u);
            ++nStocks;
        } else if (u.kind == quotesim::SymbolKind::Future && u.exch == 2 && nFutures < kFutures) {
            futures += record(u);
            ++nFutures;
        }
    }
    QDir().mkpath(folder);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(stocks + futures) != stocks.size() + futures.size()) {
        std::fprintf(stderr, "demo-quicksym: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
