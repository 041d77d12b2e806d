// quote-sim: the demo quote server.
//
//   quote-sim [--port N] [--accounts user:pass,...] [--control] [--no-login-answer]
//             [--market] [--stocks N] [--seed S]
//             [--quote-rate N] [--clock HH:MM:SS|now] [--clock-speed X] [--market-day]
//             [--ranking-refresh MS] [--time-every S] [--session] [--today] [--price-port N]
//
// With --market (implied by --stocks and --seed) it serves a generated market: basics
// requests are answered, the ranking catalogue and ranking lists (refreshed every MS
// milliseconds, 3000 by default; each request is reported as "ranking <hex>") are served,
// and "advance" moves the market on.
// Listens on 127.0.0.1 (port 0, the default, picks a free one) and prints "port N" first.
// One market clock stamps the trades (and so the minute bars made from them) and the server
// time: it starts at --clock (09:00:00 by default; "now" takes the wall clock's time of day)
// and runs at --clock-speed market seconds per wall second (1 by default, 0 stands still),
// on today's date, or with --market-day on the served market's trading date.
// With --session the clock stays inside the trading session whatever the hour (an evening
// start begins two thirds into it, the close loops back to the open) and every symbol comes
// with its trades from the open up to the clock. With --today the generated market trades on
// today's date (the last weekday on a weekend): its bars run up to it, its futures and options
// expire in the months after it.
// With --time-every it sends every client the server time each S seconds, as a live server
// does: the terminal takes a link that stays silent for ten seconds for dead, and with nothing
// registered (or the market closed) nothing else would be sent.
// With --price-port it also serves the last prices of its symbols on that loopback port (0: a
// free one, printed as "price-port N"), for the demo order server (priceservice.h).
// Demo accounts: --accounts, else TESSEL_QUOTE_SIM_ACCOUNTS, else "demo:demo".
// With --control it reads commands from stdin, one per line, and ends at end of input:
//   drop            close every client link
//   stall / resume  stop sending and answering / carry on
//   damaged         send frames of length 0 to 3 and one without its closing byte
//   time            send the server time
//   clock <HH:MM:SS|now> [speed]   set the market clock (and its speed), send the server time
//   raw <hex>       send these bytes as they are
//   frame <main> <sub> <text>   send one server frame with this body
//   file <hex>      send these bytes gzip-compressed as a file transfer
//   logins on|off   answer logins or leave them unanswered
//   quotes rate <n> updates per second of each registered symbol (0: as fast as the link takes)
//   quotes stop / quotes start   pause or resume the quote stream
//   quotes last     report the last value sent of every field ("last ..." lines, "last end N")
//   quotes push <exchange> <code> [dec=N] <id>=<value> ...   one real-time frame with these
//                   fields (wire values; 20=2 unless given) to the symbol's registered clients
//   quotes limits <exchange> <code> <upper> <lower> [flags=N]   the symbol's limit prices
//                   (hundredths) from now on, and its flag word 38 fixed at N
//   brokers <code>  new recommending brokers' quotes of a second-board stock that has them, sent
//                   to every client as bid and ask rows ("brokers <code> <rows>", or
//                   "brokers: unknown symbol"); a client registering such a stock gets its rows too
//   advance C D A   the next version of the market: C symbols renamed, D deleted, A listed
//   quit
#include "accounts.h"
#include "basicsserver.h"
#include "brokerbook.h"
#include "quoteserver.h"
#include "rankingserver.h"
#include "historyserver.h"
#include "priceservice.h"
#include "quotestream.h"
#include "universe.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace quotesim;

namespace {

void runCommand(QuoteServer& server, Universe& universe, QuoteStream& stream, BrokerBook& brokers, const QByteArray& line)
{
    // Words: the command, then its arguments; the last argument of "frame" keeps its spaces.
    const QList<QByteArray> words = line.split(' ');
    const QByteArray cmd = words.value(0);
    const QByteArray arg = words.value(1);
    if (stream.command(words)) {
        // the quote stream's commands
    } else if (cmd == "drop") {
        server.dropAll();
    } else if (cmd == "stall") {
        server.setStalled(true);
        QuoteServer::report("stalled");
    } else if (cmd == "resume") {
        server.setStalled(false);
        QuoteServer::report("resumed");
    } else if (cmd == "damaged") {
        server.sendDamaged();
    } else if (cmd == "raw") {
        server.broadcast(QByteArray::fromHex(arg));
        QuoteServer::report("sent raw");
    } else if (cmd == "frame") {
        const QByteArray body = words.mid(3).join(' ');
        server.broadcast(serverFrame(words.value(1).toInt(), words.value(2).toInt(), body));
        QuoteServer::report("sent frame");
    } else if (cmd == "file") {
        server.sendFileTransfer(QByteArray::fromHex(arg));
    } else if (cmd == "logins") {
        server.setAnswerLogins(arg != "off");
        QuoteServer::report("logins " + arg);
    } else if (cmd == "time") {
        server.broadcastServerTime();
    } else if (cmd == "clock") {
        const std::optional<int> start = MarketClock::parseTimeOfDay(arg);
        bool speedOk = true;
        const double speed = words.size() > 2 ? words[2].toDouble(&speedOk) : server.clock().speed();
        if (!start || !speedOk || speed < 0) {
            QuoteServer::report("bad clock " + line.mid(6));
            return;
        }
        server.clock().setSpeed(speed);
        server.clock().set(*start);
        QuoteServer::report("clock " + QByteArray::number(server.clock().hhmmss()).rightJustified(6, '0') + " speed " +
                            QByteArray::number(speed));
        server.broadcastServerTime();
    } else if (cmd == "brokers") {
        if (!brokers.renew(arg)) {
            QuoteServer::report("brokers: unknown symbol");
            return;
        }
        for (const QByteArray& f : brokers.frames(arg))
            server.broadcast(f);
        QuoteServer::report("brokers " + arg + " " + QByteArray::number(brokers.quotes(arg).size()));
    } else if (cmd == "advance") {
        const qint64 version = universe.Advance(arg.toInt(), words.value(2).toInt(), words.value(3).toInt());
        QuoteServer::report("advanced " + BasicsServer::formatTime(version));
    } else if (cmd == "quit") {
        QCoreApplication::quit();
    } else if (!cmd.isEmpty()) {
        QuoteServer::report("unknown command " + cmd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    QByteArray accounts = qgetenv("TESSEL_QUOTE_SIM_ACCOUNTS");
    if (accounts.isEmpty()) accounts = kDefaultAccounts;
    bool control = false;
    bool answerLogins = true;
    int quoteRate = 4;
    int rankingRefreshMs = 3000;
    int timeEverySeconds = 0;
    UniverseOptions market;
    int clockStart = MarketClock::kOpening;
    double clockSpeed = 1;
    bool marketDay = false;
    bool serveMarket = false;
    bool session = false;
    int pricePort = -1; // -1: no price service
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = static_cast<quint16>(args[++i].toUInt());
        } else if (args[i] == "--accounts" && i + 1 < args.size()) {
            accounts = args[++i].toUtf8();
        } else if (args[i] == "--control") {
            control = true;
        } else if (args[i] == "--time-every" && i + 1 < args.size()) {
            timeEverySeconds = args[++i].toInt();
        } else if (args[i] == "--quote-rate" && i + 1 < args.size()) {
            quoteRate = args[++i].toInt();
        } else if (args[i] == "--clock" && i + 1 < args.size()) {
            const std::optional<int> t = MarketClock::parseTimeOfDay(args[++i].toLatin1());
            if (!t) {
                std::fprintf(stderr, "quote-sim: --clock takes HH:MM:SS or now\n");
                return 2;
            }
            clockStart = *t;
        } else if (args[i] == "--clock-speed" && i + 1 < args.size()) {
            bool ok = false;
            clockSpeed = args[++i].toDouble(&ok);
            if (!ok || clockSpeed < 0) {
                std::fprintf(stderr, "quote-sim: --clock-speed takes a number of 0 or more\n");
                return 2;
            }
        } else if (args[i] == "--market-day") {
            marketDay = true;
        } else if (args[i] == "--session") {
            session = true;
        } else if (args[i] == "--today") {
            market.start = TimeOfDate(LastWeekday(QDate::currentDate()));
        } else if (args[i] == "--price-port" && i + 1 < args.size()) {
            bool ok = false;
            pricePort = args[++i].toInt(&ok);
            if (!ok || pricePort < 0 || pricePort > 65535) {
                std::fprintf(stderr, "quote-sim: --price-port takes a port number\n");
                return 2;
            }
        } else if (args[i] == "--no-login-answer") {
            answerLogins = false;
        } else if (args[i] == "--market") {
            serveMarket = true;
        } else if (args[i] == "--stocks" && i + 1 < args.size()) {
            market.stocks = args[++i].toInt();
            serveMarket = true;
        } else if (args[i] == "--ranking-refresh" && i + 1 < args.size()) {
            rankingRefreshMs = args[++i].toInt();
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            market.seed = args[++i].toUInt();
            serveMarket = true;
        } else {
            std::fprintf(stderr, "quote-sim: unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }

    QuoteServer server(Accounts::parse(accounts));
    server.setAnswerLogins(answerLogins);
    server.clock().setSpeed(clockSpeed);
    server.clock().set(clockStart);
    if (session)
        server.clock().keepInSession();
    Universe universe(market);
    // With --market-day a served market's clock runs on its universe's date, so trades, minute
    // bars and the server time agree with the trading date its basics announce (otherwise the
    // server time is today's, long after that date).
    if (serveMarket && marketDay)
        server.clock().setDay(universe.tradingDate());
    const BasicsServer basics(universe);
    const RankingServer rankings(universe, rankingRefreshMs);
    if (serveMarket) {
        server.setHandler(9, [&basics, &rankings](Session& session, const ClientFrame& frame) {
            for (const QByteArray& f : basics.answer(frame))
                session.send(f);
            for (const QByteArray& f : rankings.catalogueAnswer(frame))
                session.send(f);
        });
        server.setHandler(12, [&basics, &rankings](Session& session, const ClientFrame& frame) {
            if (rankings.handle(session, frame))
                return;
            for (const QByteArray& f : basics.classifyAnswer(frame))
                session.send(f);
        });
    }
    QuoteStream stream(server);
    stream.fillFromOpen(session);
    BrokerBook brokers(universe);
    stream.onRegistered([&brokers](Session& client, int exchange, const QByteArray& code) {
        if (exchange == 1)
            for (const QByteArray& f : brokers.frames(code))
                client.send(f);
    });
    HistoryServer history; // the same seed as the live quotes
    history.attach(server, stream);
    stream.setRate(quoteRate);
    if (!server.listen(port)) {
        std::fprintf(stderr, "quote-sim: cannot listen on port %u\n", port);
        return 1;
    }
    QuoteServer::report("port " + QByteArray::number(server.port()));
    PriceService prices(stream, server.clock());
    if (pricePort >= 0) {
        if (!prices.listen(quint16(pricePort))) {
            std::fprintf(stderr, "quote-sim: cannot listen on port %d for prices\n", pricePort);
            return 1;
        }
        QuoteServer::report("price-port " + QByteArray::number(prices.port()));
    }
    QTimer timeEvery;
    if (timeEverySeconds > 0) {
        QObject::connect(&timeEvery, &QTimer::timeout, [&server] { server.broadcastServerTime(true); });
        timeEvery.start(timeEverySeconds * 1000);
    }

    QByteArray pending;
    QSocketNotifier* input = nullptr;
    if (control) {
        input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, [&] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                QCoreApplication::quit(); // whoever drove us has gone
                return;
            }
            pending.append(buffer, n);
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                runCommand(server, universe, stream, brokers, pending.left(nl).trimmed());
                pending.remove(0, nl + 1);
            }
        });
    }
    return app.exec();
}
