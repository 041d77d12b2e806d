/*
 * Builds the message bodies, text made of tag=value; fields, that answer a terminal's reference
 * queries. answerReference() picks a builder by the query's tag 2. Each table builder compares the
 * serial or date the query carries with its own, adds rows only when the query's is older, and
 * closes with a 59=1 body, so an up-to-date terminal gets just that end mark. Exchange states and
 * notices come from builders that other code can call directly. The symbol file reuses
 * symbolTable() by writing a query itself, then frames and compresses the answer. Dates are read
 * from the system clock on each call, so the symbols move on with the calendar.
 */
#include "reference_feed.h"

#include "brokel/wire/frame.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace ordersim {

namespace {

// The most symbols one body carries: the twelve stocks go out in bodies of 5, 5 and 2.
constexpr int kRowsPerBody = 5;

struct Market {
    // Sent as tags 126, 127, 51 and 52. A row for a whole market has sub -1 and sexc 65535; the
    // other rows repeat the sub exchange in both.
    int number, sub, mexc, sexc;
    const char* comn;
    const char* clsn;
    const char* name;
    const char* otype;
    const char* fordt;
};
// A row's place in this table, from 1, is sent as its tag 90, so inserting a row renumbers those
// after it. A changed row reaches terminals that kept the table only if kReferenceStamp moves on
// too.
constexpr Market kMarkets[] = {
    {1, -1, 1, 65535, "", "STK", "Stocks", "L|M", "ROD|IOC|FOK"},
    {1, 4, 1, 4, "", "ODD", "Odd lots", "", "ROD"},
    {2, -1, 2, 65535, "", "FUT", "Futures", "L|M|P", "ROD|IOC|FOK"},
    {2, 3, 2, 3, "TXO", "OPT", "Index options", "L|M", "ROD|IOC|FOK"},
    // Foreign futures: its trade types (open, flatten, automatic) and its six conditions.
    {kForeignMarket, kForeignSub, kForeignMarket, kForeignSub, "", "FFT", "Foreign futures", "0|1|9",
     "ROD|IOC|FOK|OCO|STI|FAK"},
};

struct Field {
    int group, subtag;
    const char* classCode;
    const char* code;
    const char* name;
};
// Numbered by place in tag 90 like the market list. Only the range market row is tied to a class,
// FUT; the others send tag 130 empty.
constexpr Field kFields[] = {
    {101, 7, "", "ROD", "Rest of day"}, {101, -1, "", "IOC", "Immediate or cancel"},
 {101, -1, "", "FOK", "Fill or kill"},
    {101, -1, "", "OCO", "One cancels other"}, {101, -1, "", "STI", "Stop trigger"}, {101, -1, "", "FAK", "Fill and kill"},
    {7, -1, "", "A", "Auto"}, {7, -1, "", "M", "Manual"},
    {11, -1, "", "L", "Limit"}, {11, -1, "", "M", "Market"}, {11, -1, "FUT", "P", "Range market"},
};

// A listed symbol. An empty name or delivery leaves its tag (53 or 46) out of the row; the
// reference price also yields the two limit prices.
struct Symbol {
    std::string code;
    std::string name;
    std::string delivery;
    double reference;
};
const Symbol kStocks[] = {
    {"1101", "Cement", "", 45.3},   {"1216", "Foods", "", 78.9},    {"1301", "Plastics", "", 92.1},
    {"2002", "Steel", "", 27.55},   {"2303", "Foundry B", "", 51.2}, {"2317", "Assembly", "", 104.5},
    {"2330", "Foundry A", "", 593}, {"2412", "Telecom", "", 122},   {"2454", "Chips", "", 895},
    {"2881", "Holding A", "", 66.4}, {"2882", "Holding B", "", 45.05}, {"3008", "Lenses", "", 2310},
};
// The emerging board (sub exchange 4): the demo quote server's spot gold, traded in lots of 10.
const Symbol kEmerging[] = {{"AU01", "Gold", "", 2450}};
// The foreign futures of the demo quote server, by the same codes: a decimal index future and a
// note future in 32nds (its reference 112.05 is 112 5/32).
const Symbol kForeign[] = {{"OEI2612", "OEI Dec", "202612", 4500.25}, {"OTN2612", "OTN Dec", "202612", 112.05}};

// The attribute lets the compiler check the arguments against the format. It sits on a declaration
// of its own because GCC does not take it after the declarator of a definition.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer: a result longer than 1023 characters is cut. Texts of open length,
// such as messages and joined rows, are therefore appended by the callers with + instead of passed
// through here.
std::string text(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The index futures of the demo market's first three months, from the trading date's month on,
// as the demo quote server lists them; the options of the first month at two strikes. Codes in
// the order protocol's form: a future is its commodity, the month's letter (A to L) and the
// year's last digit; an option its commodity, its strike in five digits, the month's letter
// (A to L a call, M to X a put) and the year's digit.
std::vector<Symbol> futures(int date) {
    const std::chrono::year_month first{std::chrono::year{date / 10000}, std::chrono::month{unsigned(date / 100 % 100)}};
    std::vector<Symbol> rows;
    const double references[] = {17853, 17870, 17881};
    for (int m = 0; m < 3; ++m) {
        // Calendar arithmetic carries the year: from November 2026 the three months are 202611,
        // 202612 and 202701.
        const std::chrono::year_month ym = first + std::chrono::months{m};
        const unsigned month = unsigned(ym.month());
        const int year = int(ym.year());
        // For November 2026 the letter is 'A' + 10, giving the code TXFK6, the name TXF11 and the
        // delivery 202611; January 2027 gives TXFA7.
        rows.push_back({text("TXF%c%d", 'A' + int(month) - 1, year % 10), text("TXF%02u", month),
                        text("%04d%02u", year, month), references[m]});
    }
    return rows;
}

std::vector<Symbol> options(int date) {
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const struct {
        int strike;
        bool put;
        double reference;
    } strikes[] = {{17800, false, 120}, {17900, false, 78}, {17800, true, 95}, {17900, true, 140}};
    std::vector<Symbol> rows;
    // The letter is counted from 'A' for a call and 'M' for a put: in March 2026 the strike 17800
    // becomes TXO17800C6 and TXO17800O6.
    for (const auto& s : strikes)
        rows.push_back({text("TXO%05d%c%d", s.strike, (s.put ? 'M' : 'A') + month - 1, year % 10), "",
                        text("%04d%02d", year, month), s.reference});
    return rows;
}

// Whether a query's serial asks for rows the server has (an older serial than the table's).
bool wantsRows(const brokel::wire::TagTable& query, const char* stamp = kReferenceStamp) {
    // Serials are fixed-width digits, year first, so text order is time order and no conversion is
    // needed. An equal serial gets no rows, while an empty one sorts before every digit and gets
    // them all.
    return std::strncmp(query.text(62), stamp, 14) < 0;
}

std::vector<std::string> marketList(const brokel::wire::TagTable& query) {
    std::vector<std::string> bodies;
    if (wantsRows(query))
        for (const auto& m : kMarkets)
            bodies.push_back(text("1=2;2=25;126=%d;127=%d;51=%d;52=%d;109=%s;130=%s;53=%s;128=%s;129=%s;90=%d;67=1;",
                                  m.number, m.sub, m.mexc, m.sexc, m.comn, m.clsn, m.name, m.otype, m.fordt,
                                  static_cast<int>(&m - kMarkets) + 1));
    // Sent with or without rows: it ends the answer and tells the serial to ask with next time.
    bodies.push_back(text("1=2;2=25;59=1;62=%s;", kReferenceStamp));
    return bodies;
}

std::vector<std::string> fieldDescriptions(const brokel::wire::TagTable& query) {
    std::vector<std::string> bodies;
    if (wantsRows(query))
        for (const auto& f : kFields)
            bodies.push_back(text("1=2;2=26;131=%d;133=%d;130=%s;132=%s;53=%s;67=1;90=%d;", f.group, f.subtag,
                                  f.classCode, f.code, f.name, static_cast<int>(&f - kFields) + 1));
    bodies.push_back(text("1=2;2=26;59=1;62=%s;", kReferenceStamp));
    return bodies;
}

std::vector<std::string> classTable(const brokel::wire::TagTable& query) {
    std::vector<std::string> bodies;
    const long sub = query.has(52) ? query.number(52) : 0;
    // Classes are compared by date (tag 58), not by serial, and only a query for no particular sub
    // exchange gets rows. A query with 20240102 gets the end body alone.
    if (query.number(58) < kClassDate && sub == 0) {
        bodies.push_back(text("1=2;2=4;51=2;52=2;13=TXF;53=Index futures;54=0;55=0;169=0;183=0;56=1;72=200;58=%d;"
                              "125=Futures exchange;79=TWD;",
                              kClassDate));
        bodies.push_back(text("1=2;2=4;51=2;52=3;13=TXO;53=TXO;54=0;55=0;169=1;183=0;56=2;72=50;58=%d;"
                              "125=Futures exchange;79=TWD;60=2;57=1:1:TXF:1.0;57=2:1:TXF:0.5;",
                              kClassDate));
        // The values 2 and 3 of tag 169 in the two foreign classes are the ones tickClasses()
        // writes as tag 168 for market 30; keep them in step.
        bodies.push_back(text("1=2;2=4;51=30;52=2;13=OEI;53=Overseas Equity Index;54=0;55=0;169=2;183=0;56=1;72=50;"
                              "58=%d;125=Overseas Futures Exchange;79=USD;",
                              kClassDate));
        bodies.push_back(text("1=2;2=4;51=30;52=2;13=OTN;53=Overseas Ten-Year Note;54=32;55=0;169=3;183=0;56=1;"
                              "72=1000;58=%d;125=Overseas Futures Exchange;79=USD;",
                              kClassDate));
    }
    bodies.push_back(text("1=2;2=4;59=1;58=%d;", kClassDate));
    return bodies;
}

std::string symbolRows(int market, int sub, const Symbol* symbols, std::size_t count, std::size_t from) {
    std::string rows;
    // The last body may be short: with 12 symbols and from at 10, to is 12 and the body carries
    // two rows.
    const std::size_t to = std::min(count, from + kRowsPerBody);
    for (std::size_t i = from; i < to; ++i) {
        const Symbol& s = symbols[i];
        rows += text("13=%s;", s.code.c_str());
        if (!s.name.empty()) rows += text("53=%s;", s.name.c_str());
        // Tags 45 and 44 lie 10% above and below the reference: 593.00 gives 652.30 and 533.70.
        // Outside market 1 the commodity is the first three letters of the code, so TXFK6 belongs
        // to TXF.
        rows += text("109=%s;43=%.2f;45=%.2f;44=%.2f;", market == 1 ? "STK" : s.code.substr(0, 3).c_str(),
                     s.reference, s.reference * 1.1, s.reference * 0.9);
        if (!s.delivery.empty()) rows += text("46=%s;", s.delivery.c_str());
    }
    // Tag 60 announces how many rows follow. The rows are joined on outside text(), whose buffer
    // would limit their total length.
    return text("1=2;2=5;51=%d;52=%d;21=%d;60=%zu;", market, sub, TradingDate(), to - from) + rows;
}

std::vector<std::string> symbolTable(const brokel::wire::TagTable& query) {
    std::vector<std::string> bodies;
    const long market = query.number(51);
    // -1 stands for a query without a sub exchange, the form that gets rows; one that names a sub
    // exchange gets only the end body.
    const long sub = query.has(52) ? query.number(52) : -1;
    const auto add = [&](int s, const Symbol* symbols, std::size_t count) {
        for (std::size_t from = 0; from < count; from += kRowsPerBody)
            bodies.push_back(symbolRows(static_cast<int>(market), s, symbols, count, from));
    };
    // Taken once, so that the comparison and the end body carry the same serial even if midnight
    // passes in between.
    const std::string stamp = SymbolTableStamp();
    if (wantsRows(query, stamp.c_str())) {
        if (market == 1 && sub == -1) {
            add(0, kStocks, std::size(kStocks));
            add(4, kEmerging, std::size(kEmerging));
        }
        if (market == 2 && sub == -1) {
            const int date = TradingDate();
            // The lists need names: add() is handed bare pointers into them, which must stay valid
            // until the rows are written.
            const std::vector<Symbol> months = futures(date), strikes = options(date);
            add(2, months.data(), months.size());
            add(3, strikes.data(), strikes.size());
        }
        if (market == kForeignMarket && sub == -1) add(kForeignSub, kForeign, std::size(kForeign));
    }
    // Each query body of a download is ended on its own.
    bodies.push_back(text("1=2;2=5;51=%ld;59=1;62=%s;", market, stamp.c_str()));
    return bodies;
}

std::vector<std::string> tickClasses(const brokel::wire::TagTable& query) {
    std::vector<std::string> bodies;
    if (wantsRows(query)) {
        bodies.push_back("1=2;2=14;51=1;168=0;169=2;170=20200101;171=99991231;54=0;183=0;184=2;"
                         "172=0.01:10:0.01|10:50:0.05|50:100:0.1|100:500:0.5|500:1000:1|1000:9999:5|;");
        bodies.push_back("1=2;2=14;51=2;168=1;169=0;170=20200101;171=99991231;54=0;183=0;184=0;172=0:99999:1|;");
        bodies.push_back("1=2;2=14;51=30;168=2;169=2;170=20200101;171=99991231;54=0;183=0;184=2;172=0:999999:0.25|;");
        bodies.push_back("1=2;2=14;51=30;168=3;169=2;170=20200101;171=99991231;54=32;183=0;184=2;172=0:999999:0.01|;");
    }
    // The market of the query is not looked at: the rows of all markets go out together, and the
    // end body says market 0.
    bodies.push_back(text("1=2;2=14;51=0;59=1;62=%s;", kReferenceStamp));
    return bodies;
}

} // namespace

std::vector<std::string> DemoStockCodes() {
    std::vector<std::string> codes;
    for (const Symbol& s : kStocks) codes.push_back(s.code);
    return codes;
}

int TradingDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared one, so calls from several
    // threads do not overwrite each other.
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Changes at local midnight: a table kept with 20261104090000 is older than 20261105090000 on the
// next day and is sent again.
std::string SymbolTableStamp() {
    return std::to_string(TradingDate()) + "090000";
}

// The other class 2 queries, such as reports and positions, fall to the default and get nothing
// here; the server answers them itself. A number handled in both places would be answered twice.
std::vector<std::string> answerReference(const brokel::wire::TagTable& query, const RiskValues& risk) {
    if (query.number(1) != 2) return {};
    switch (query.number(2)) {
    case 2:
        return {riskNoticeBody(static_cast<int>(query.number(51)), query.text(13), risk,
                               query.has(52) ? query.number(52) : 65535)};
    case 4: return classTable(query);
    case 5: return symbolTable(query);
    case 10: return {branchNoticeBody("9A95", "DEMO"), branchNoticeBody("F000000", "DEMO")};
    case 14: return tickClasses(query);
    case 25: return marketList(query);
    case 26: return fieldDescriptions(query);
    default: return {};
    }
}

std::string exchangeStateBody(int market, int kind, char tranType, int state, const std::string& extraType,
                              const std::string& message) {
    std::string body = text("1=21;2=1;51=%d;32=%d;", market, kind);
    // A letter of 0 leaves tag 12 out altogether.
    if (tranType) body += text("12=%c;", tranType);
    const int date = TradingDate();
    body += text("42=%d;21=%d;167=;110=%s;109=%s;194=%d090000;", state, date, market == 1 ? "Stocks" : market == kForeignMarket ? "Foreign futures" : "Futures",
                 extraType.c_str(), date);
    // The byte count in tag 261 goes before the text of tag 26. The message is appended directly,
    // so text() cannot cut it short of that count.
    if (!message.empty()) body += text("261=%zu;26=", message.size()) + message + ";";
    return body;
}

std::vector<std::string> exchangeStatesAfterLogin() {
    // Every market trading, the stock market per trade letter (regular, fixed price, odd shares,
    // emerging), the futures market for its futures and its options, the second futures market
    // (its spreads) and the foreign market.
    return {exchangeStateBody(1, 1, 'C', 1, "ALL"), exchangeStateBody(2, 2, 'T', 1, "ALL"),
            exchangeStateBody(12, 2, 'T', 1, "ALL"),
            exchangeStateBody(kForeignMarket, 2, 'S', 1, "ALL"), exchangeStateBody(1, 1, 'F', 1, "ALL"),
            exchangeStateBody(1, 1, 'D', 1, "ALL"), exchangeStateBody(1, 4, 'E', 1, "ALL"),
            exchangeStateBody(2, 3, 'O', 1, "ALL")};
}

std::string riskNoticeBody(int market, const std::string& symbol, const RiskValues& values, long subMarket) {
    // -1 and 70000 both become 65535, while 4 stays 4.
    const long sub = subMarket < 0 || subMarket > 65535 ? 65535 : subMarket;
    std::string body = text("1=2;2=2;51=%d;52=%ld;13=%s;", market, sub, symbol.c_str());
    // Only an absent grade drops the tag; an empty grade is still written, as 262 without a value.
    if (values.risk) body += "262=" + *values.risk + ";";
    return body + "191=" + values.unitType + ";189=" + values.unit + ";";
}

std::string branchNoticeBody(const std::string& branch, const std::string& company) {
    return text("1=2;2=10;4=%s;69=%s;67=1;61=Demo branch %s;48=F;90=1;", branch.c_str(), company.c_str(),
                branch.c_str());
}

std::string symbolFileGzip(int market) {
    // The frames of the market's table, then a no-op frame whose filler is changed until the
    // compressed bytes hold no ','.
    brokel::wire::TagTable query;
    // A serial this old is below any current symbol table stamp, so the query always gets the
    // rows.
    std::string request = "1=2;2=5;51=" + std::to_string(market) + ";62=20030101000000;";
    query.parse(request.data(), request.size());
    std::string frames;
    for (std::string body : symbolTable(query)) {
        std::string frame;
        brokel::wire::buildFrame(body, 0, nullptr, frame);
        frames += frame;
    }
    // Any change of the filler changes the compressed bytes, so each try is a fresh chance. Were
    // the bytes evenly spread, 500 of them would hold no ',' in about 14% of tries, (255/256)^500,
    // so a few tries would do; longer tables need more.
    for (int filler = 0; filler < 100000; ++filler) {
        std::string body = "1=8;2=9;99=" + std::to_string(filler) + ";";
        std::string frame;
        brokel::wire::buildFrame(body, 0, nullptr, frame);
        const std::string plain = frames + frame;
        std::string gzip;
        z_stream z{};
        // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of
        // its own.
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
        // Room for the whole result, so that a single deflate() call with Z_FINISH can end the
        // stream.
        gzip.resize(deflateBound(&z, static_cast<uLong>(plain.size())) + 32);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
        z.avail_in = static_cast<uInt>(plain.size());
        z.next_out = reinterpret_cast<Bytef*>(gzip.data());
        z.avail_out = static_cast<uInt>(gzip.size());
        const int status = deflate(&z, Z_FINISH);
        // Cut to the bytes really written before the search for ',', so that the unused end of the
        // buffer is not part of the file.
        gzip.resize(z.total_out);
        // Frees this try's state; it runs before the result is tested, so neither the return nor
        // the next try leaks it.
        deflateEnd(&z);
        if (status == Z_STREAM_END && gzip.find(',') == std::string::npos) return gzip;
    }
    // No filler worked: the caller gets an empty string.
    return {};
}

std::vector<std::string> symbolFileBodies(const std::string& gzip) {
    std::vector<std::string> bodies{"1=13;2=1;"};
    // A file of 3200 bytes goes out in chunks of 1500, 1500 and 200; an empty one gives only the
    // start and end bodies.
    for (std::size_t at = 0; at < gzip.size(); at += 1500) {
        const std::string chunk = gzip.substr(at, 1500);
        // Compressed bytes may include ';' or zero, so the chunk's size is sent ahead of it.
        bodies.push_back("1=13;2=2;261=" + std::to_string(chunk.size()) + ";26=" + chunk + ";");
    }
    bodies.push_back("1=13;2=3;");
    return bodies;
}

} // namespace ordersim
