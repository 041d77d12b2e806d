// news-sim: the demo news server, the information web server of the demo quote service.
//
//   news-sim [--port N] [--stocks N] [--seed S]
//
// Listens on 127.0.0.1 (port 0, the default, picks a free one) and prints "port N" first.
// Answers GET /info/stk_rel_file.phtml?sno=<code>&no_search=Y&bgcolor=deep|black|white
// [&lang=cn|tw] with a page naming the commodity of the code in the demo market (the market of
// quote-sim with the same --stocks and --seed) and a few announcements; any other path gets 404.
#include "newspages.h"
#include "newsserver.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    quotesim::UniverseOptions market;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = static_cast<quint16>(args[++i].toUInt());
        } else if (args[i] == "--stocks" && i + 1 < args.size()) {
            market.stocks = args[++i].toInt();
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            market.seed = args[++i].toUInt();
        } else {
            std::fprintf(stderr, "usage: news-sim [--port N] [--stocks N] [--seed S]\n");
            return 2;
        }
    }
    const quotesim::Universe universe(market);
    const newssim::NewsPages pages(universe);
    newssim::NewsServer server(pages);
    if (!server.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "news-sim: cannot listen on 127.0.0.1:%u: %s\n", unsigned(port),
                     qPrintable(server.errorString()));
        return 1;
    }
    std::printf("port %u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
