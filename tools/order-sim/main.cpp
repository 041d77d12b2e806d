// order-sim: the demo order server on loopback.
//
//   order-sim [--port N] [--margin-port N] [--heartbeat-ms N] [--match-ms N] [--max-lot N] [--seed N]
//             [--quotes N]
//
// With --quotes its prices are the demo quote server's, asked from that server's price service
// on loopback port N (quote-sim --price-port), so that it fills at prices the terminal shows.
// Prints "port=<N>" once it listens, "margin-port=<N>" once its demo margin gateway listens (an
// HTTP server on loopback, see margin_gateway.h; every query it answers is printed as
// "margin <query> -> <answer>"), and "cancel <branch>-<account> <key number> ok|refused" for
// each cancellation it takes, then reads commands, one per line, from its input:
//   drop                 closes every client link
//   stall <ms>           neither reads nor writes for that long
//   damage <kind>        sends one damaged frame (checksum, frame-length, body-length,
//                        begin-string, tag-past-table, count-past-data, over-long)
//   heartbeat            sends a heartbeat now
//   price <symbol> <p>   sets a symbol's price and fills what became marketable (with --quotes the
//                        price holds until the next pass asks the quote server again)
//   match [lot]          fills marketable orders now, at most lot per order (default: all)
//   exchange <m> <state> sends market m's exchange state (1 trading, 3 reservation, 9 suspended)
//   risk <m> <symbol> [grade|- [utype [unit]]]
//                        sends a risk notice for a symbol of market m (default grade 3, "P", 1;
//                        "-": a notice without a grade)
//   risk-answer <grade|-> [utype [unit]]
//                        the values risk queries are answered with from now on (default grade 2,
//                        no unit type, 1000 shares a unit)
//   branch               sends the branch notices
//   notice first-login <account> | notice removed <account> | notice message <text>
//                        sends an account notice (9-4, 9-22, or 9-9 with the text)
//   symbol-file <m>      sends market m's symbol table as a compressed symbol file
//   entrust-error <text> refuses the next new order with an entrust error (8-7) and the text
//   quit                 ends the server (as does the end of its input)
// The demo accounts' password comes from TESSEL_ORDER_SIM_PASSWORD (default "demo1234").
#include "demo_accounts.h"
#include "margin_gateway.h"
#include "reference_feed.h"
#include "sim_server.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: order-sim [--port N] [--margin-port N] [--heartbeat-ms N] [--match-ms N] [--max-lot N] [--seed N]"
                 " [--quotes N]\n";
    return 2;
}

// Optional grade ("-": none), unit type and unit, each a plain word.
void readRiskValues(std::istream& fields, ordersim::RiskValues& values) {
    auto plain = [](const std::string& word) {
        return !word.empty() && word.find_first_of(";=") == std::string::npos;
    };
    std::string word;
    if (fields >> word && (word == "-" || plain(word))) values.risk = word == "-" ? std::nullopt : std::optional(word);
    if (fields >> word && plain(word)) values.unitType = word;
    if (fields >> word && plain(word)) values.unit = word;
}

bool parseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv) {
    ordersim::SimOptions options;
    uint16_t marginPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        if (arg == "--port" && i + 1 < argc && parseNumber(argv[i + 1], 0, 65535, value)) {
            options.port = static_cast<uint16_t>(value);
            ++i;
        } else if (arg == "--margin-port" && i + 1 < argc && parseNumber(argv[i + 1], 0, 65535, value)) {
            marginPort = static_cast<uint16_t>(value);
            ++i;
        } else if (arg == "--heartbeat-ms" && i + 1 < argc && parseNumber(argv[i + 1], 0, 3600000, value)) {
            options.heartbeatMs = static_cast<int>(value);
            ++i;
        } else if (arg == "--match-ms" && i + 1 < argc && parseNumber(argv[i + 1], 0, 3600000, value)) {
            options.matchMs = static_cast<int>(value);
            ++i;
        } else if (arg == "--max-lot" && i + 1 < argc && parseNumber(argv[i + 1], 0, 1000000, value)) {
            options.maxLot = static_cast<int>(value);
            ++i;
        } else if (arg == "--quotes" && i + 1 < argc && parseNumber(argv[i + 1], 1, 65535, value)) {
            options.quotePort = static_cast<uint16_t>(value);
            ++i;
        } else if (arg == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], 0, 2147483647, value)) {
            options.seed = static_cast<uint32_t>(value);
            ++i;
        } else {
            return usage();
        }
    }
    // The server's own lines (one per order, change and cancellation it receives) and the answers
    // to commands share the output.
    std::mutex output;
    options.onRequest = [&output](const std::string& line) {
        std::lock_guard<std::mutex> lock(output);
        std::cout << line << std::endl;
    };
    ordersim::OrderSimServer server(options);
    const uint16_t port = server.start();
    if (port == 0) {
        std::cerr << "order-sim: cannot listen on port " << options.port << "\n";
        return 1;
    }
    std::cout << "port=" << port << std::endl;
    ordersim::MarginGateway gateway([&output](const std::string& line) {
        std::lock_guard<std::mutex> lock(output);
        std::cout << line << std::endl;
    });
    const uint16_t gatewayPort = gateway.start(marginPort);
    if (gatewayPort == 0) {
        std::cerr << "order-sim: cannot listen on port " << marginPort << " for the margin gateway\n";
        return 1;
    }
    {
        std::lock_guard<std::mutex> lock(output);
        std::cout << "margin-port=" << gatewayPort << std::endl;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, argument, extra;
        words >> command >> argument >> extra;
        long value = 0;
        if (command == "quit") break;
        if (command == "drop") {
            server.dropLinks();
        } else if (command == "stall" && parseNumber(argument.c_str(), 0, 3600000, value)) {
            server.stall(static_cast<int>(value));
        } else if (command == "damage" && ordersim::damageFromName(argument)) {
            server.sendDamaged(*ordersim::damageFromName(argument));
        } else if (command == "heartbeat") {
            server.sendHeartbeat();
        } else if (command == "price" && !argument.empty() && std::strtod(extra.c_str(), nullptr) > 0) {
            server.setPrice(argument, std::strtod(extra.c_str(), nullptr));
        } else if (command == "match" && (argument.empty() || parseNumber(argument.c_str(), 0, 1000000, value))) {
            server.matchNow(static_cast<int>(value));
        } else if (command == "exchange" && parseNumber(argument.c_str(), 1, 30, value)) {
            const int market = static_cast<int>(value);
            if (!parseNumber(extra.c_str(), 0, 99, value)) value = 1;
            const char tran = market == 1 ? 'C' : market == ordersim::kForeignMarket ? 'S' : 'T';
            server.sendBody(
                ordersim::exchangeStateBody(market, market == 1 ? 1 : 2, tran, static_cast<int>(value), "ALL"));
        } else if (command == "risk" && parseNumber(argument.c_str(), 1, 30, value) && !extra.empty()) {
            // extra: the symbol, then the optional values.
            std::string rest;
            std::getline(words, rest);
            std::istringstream fields(extra + rest);
            std::string symbol;
            fields >> symbol;
            ordersim::RiskValues values{"3", "P", "1"};
            readRiskValues(fields, values);
            server.sendBody(ordersim::riskNoticeBody(static_cast<int>(value), symbol, values));
        } else if (command == "risk-answer" && !argument.empty()) {
            std::string rest;
            std::getline(words, rest);
            std::istringstream fields(argument + " " + extra + rest);
            ordersim::RiskValues values;
            readRiskValues(fields, values);
            server.setRiskAnswer(values);
        } else if (command == "notice" && (argument == "first-login" || argument == "removed") &&
                   ordersim::findDemoAccount(extra)) {
            server.sendBody(ordersim::accountNoticeBody(argument == "removed" ? ordersim::AccountNotice::Removed
                                                                              : ordersim::AccountNotice::FirstLogin,
                                                        *ordersim::findDemoAccount(extra), {}));
        } else if (command == "notice" && argument == "message" && !extra.empty()) {
            // The rest of the line is the text, for the stock account.
            const std::string text = line.substr(line.find(extra));
            server.sendBody(ordersim::accountNoticeBody(ordersim::AccountNotice::Message, ordersim::demoAccounts().front(), text));
        } else if (command == "entrust-error" && !argument.empty()) {
            server.failNextOrder(line.substr(line.find(argument)));
        } else if (command == "branch") {
            server.sendBody(ordersim::branchNoticeBody("9A95", "DEMO"));
        } else if (command == "symbol-file" && parseNumber(argument.c_str(), 1, 30, value)) {
            for (auto& body : ordersim::symbolFileBodies(ordersim::symbolFileGzip(static_cast<int>(value))))
                server.sendBody(std::move(body));
        } else if (!command.empty()) {
            std::cerr << "order-sim: unknown command: " << line << "\n";
            continue;
        }
        std::lock_guard<std::mutex> lock(output);
        std::cout << "ok " << command << std::endl;
    }
    gateway.stop();
    server.stop();
    return 0;
}
