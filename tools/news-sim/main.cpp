// news-sim: the demo news server, the information web server of the demo quote service.
//
//   news-sim [--port N] [--stocks N] [--seed S] [--control]
//   news-sim --dictionary <file>
//
// Listens on 127.0.0.1 (port 0, the default, picks a free one) and prints "port N" first.
// Answers GET /info/stk_rel_file.phtml?sno=<code>&no_search=Y&bgcolor=deep|black|white
// [&lang=cn|tw] with a page naming the commodity of the code in the demo market (the market of
// quote-sim with the same --stocks and --seed) and a few announcements; the risk service's
// GET /risk/rank.php (riskservice.h) answers the risk groups and lights of the same market; any
// other path gets 404. The research window's chart-information feed (chartfeed.h) is served
// too; --dictionary writes the item dictionary that goes with it into the file and ends.
// With --control it reads commands from stdin, one per line, reports each on stdout and ends
// at end of input:
//   risk fail / risk ok      answer every risk query with 404 / answer again
//   risk light N|auto        every risk light with N "1" flags of seven / flags from the code
//   risk rank N              N commodities in each risk group (0: empty groups; 10 at start)
//   quit
#include "chartfeed.h"
#include "controlinput.h"
#include "newspages.h"
#include "newsserver.h"
#include "riskservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QStringList>

#include <cstdio>

namespace {

void report(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void runCommand(newssim::RiskService& risk, const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.value(0) == "quit")
        QCoreApplication::quit();
    else if (const QByteArray done = risk.command(words); !done.isEmpty())
        report(done);
    else if (!line.isEmpty())
        report("unknown command " + words.value(0));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    quotesim::UniverseOptions market;
    bool control = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = static_cast<quint16>(args[++i].toUInt());
        } else if (args[i] == "--stocks" && i + 1 < args.size()) {
            market.stocks = args[++i].toInt();
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            market.seed = args[++i].toUInt();
        } else if (args[i] == "--dictionary" && i + 1 < args.size()) {
            QFile file(args[++i]);
            const QByteArray bytes = newssim::ChartFeed::dictionary();
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "news-sim: cannot write %s\n", qPrintable(args[i]));
                return 1;
            }
            return 0;
        } else if (args[i] == "--control") {
            control = true;
        } else {
            std::fprintf(stderr, "usage: news-sim [--port N] [--stocks N] [--seed S] [--control] | --dictionary FILE\n");
            return 2;
        }
    }
    const quotesim::Universe universe(market);
    const newssim::NewsPages pages(universe);
    newssim::RiskService risk(universe);
    newssim::NewsServer server(pages, &risk);
    if (!server.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "news-sim: cannot listen on 127.0.0.1:%u: %s\n", unsigned(port),
                     qPrintable(server.errorString()));
        return 1;
    }
    report("port " + QByteArray::number(server.serverPort()));
    if (control)
        quotesim::ReadControlInput(&app, [&risk](const QByteArray& line) { runCommand(risk, line); });
    return app.exec();
}
