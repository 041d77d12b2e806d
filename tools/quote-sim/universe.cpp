/*
 * Builds the whole market in memory when a Universe is constructed, then moves it on a version at
 * a time with Advance. The makers run in sequence and append to shared lists; later ones scan
 * symbols_ as the earlier ones left it, and groups hold positions in that list rather than copies.
 * Stocks, names, prices and extras draw from one seeded generator, so adding, dropping or
 * reordering a draw changes everything drawn after it. Symbols are flagged as deleted instead of
 * being taken out, which keeps the stored positions valid.
 */
#include "universe.h"

#include "marketstats.h"

#include "platform/codepage.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace quotesim {

namespace {

// Characters of listed company names (traditional forms), first and second syllables and
// industry words.
const char16_t* const kLead[] = {u"台", u"聯", u"華", u"鴻", u"國", u"泰", u"富", u"中", u"長", u"光",
                                 u"宏", u"永", u"新", u"大", u"正", u"東", u"南", u"亞", u"興", u"豐",
                                 u"晶", u"群", u"廣", u"統", u"友", u"和", u"信", u"元", u"億", u"欣"};
// Names take their list index modulo the list's size, so a longer list changes the names but not
// the number of draws: prices and groups stay as they were for the same seed.
const char16_t* const kSecond[] = {u"積", u"電", u"海", u"邦", u"榮", u"寶", u"達", u"碩", u"茂", u"昌",
                                   u"通", u"聖", u"隆", u"益", u"成", u"德", u"創", u"鼎", u"源", u"威"};
const char16_t* const kTrade[] = {u"電子", u"科技", u"精密", u"工業", u"化學", u"鋼鐵", u"紡織", u"通訊",
                                  u"生技", u"建設", u"食品", u"航運", u"金控", u"光電", u"半導體", u"能源"};
const char* const kWordA[] = {"Amber", "Blue", "Cedar", "Delta", "Eagle", "Falcon", "Granite", "Harbor",
                              "Iron",  "Juniper", "Keystone", "Lumen", "Maple", "Nova", "Orchid", "Pioneer",
                              "Quartz", "Redwood", "Summit", "Titan", "Unity", "Vertex", "Willow", "Zenith"};
const char* const kWordB[] = {"Robotics", "Foods", "Energy", "Semiconductor", "Pharma", "Networks", "Motors",
                              "Logistics", "Software", "Materials", "Retail", "Bancorp", "Airlines", "Media"};
const char* const kSuffix[] = {"Inc", "Corp", "Holdings", "Group", "Ltd"};

// Classification groups by industry word.
const char16_t* const kIndustries[] = {u"半導體業", u"電子零組件業", u"金融保險業", u"航運業", u"鋼鐵工業",
                                       u"紡織纖維", u"生技醫療業", u"建材營造", u"食品工業", u"通信網路業"};

// One row yields a future, its option commodity and all their months. The level is a fixed figure
// used for strikes and margins, not a live quote.
struct IndexFuture {
    const char* comn;
    const char16_t* name;
    const char* option;      // commodity of its options chain
    const char16_t* optionName;
    // Money per index point of the future; the options made from the same row use a quarter of it,
    // so 200 for TXF gives 50 for TXO.
    double bet;
    double level;            // index level around which strikes lie
    // Distance between neighbouring strikes. Level and step are whole numbers here, which lets the
    // option codes cut the strike to an int without losing anything.
    double strikeStep;
};
const IndexFuture kIndexFutures[] = {
    {"TXF", u"台股期貨", "TXO", u"台指選擇權", 200, 18000, 100},
    {"MXF", u"小型台指", "MXO", u"小台選擇權", 50, 18000, 100},
    {"TEF", u"電子期貨", "TEO", u"電子選擇權", 4000, 900, 10},
    {"TFF", u"金融期貨", "TFO", u"金融選擇權", 1000, 1700, 20},
};

// Fixed notation, never an exponent, because the text goes into records as it is: 18000 with 0
// decimals gives "18000".
QByteArray number(double v, int decimals)
{
    return QByteArray::number(v, 'f', decimals);
}

} // namespace

// Counts months from zero so that division carries the year: 202411 plus 3 gives month index 13,
// hence 2025 and index 1, which is 202502. Meant for n of zero or more, as integer division
// truncates toward zero and does not borrow a year.
int AddMonths(int yyyymm, int n)
{
    int y = yyyymm / 100;
    int m = yyyymm % 100 - 1 + n;
    y += m / 12;
    m %= 12;
    return y * 100 + m + 1;
}

// Finds the first Wednesday and adds two weeks, so the result lies between the 15th and the 21st:
// for 202401 the first is the 3rd, giving 20240117.
int SettlementDay(int yyyymm)
{
    QDate d(yyyymm / 100, yyyymm % 100, 1);
    // At most six steps for a real month. The month must be 1 to 12: an invalid QDate has weekday
    // 0 and stays invalid when days are added, so the loop would not end.
    while (d.dayOfWeek() != Qt::Wednesday)
        d = d.addDays(1);
    d = d.addDays(14);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

int NearMonth(int yyyymmdd)
{
    const int month = yyyymmdd / 100;
    // The strict comparison keeps the month listed on its settlement day itself: 20240117 gives
    // 202401, 20240118 gives 202402.
    return SettlementDay(month) < yyyymmdd ? AddMonths(month, 1) : month;
}

int DateOf(int64_t t)
{
    const QDate d = QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

int LastWeekday(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, so Saturday goes back one day and Sunday two; the max turns
    // the negative values of Monday to Thursday into no shift.
    const QDate d = date.addDays(-std::max(0, date.dayOfWeek() - 5));
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Midnight UTC, matching DateOf, so converting a date to a time and back gives the same date
// whatever the machine's time zone.
int64_t TimeOfDate(int yyyymmdd)
{
    const QDate d(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return QDateTime(d, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

QByteArray Big5(const QString& text)
{
    // The view takes its length in UTF-16 units from the QString. The result is counted in bytes,
    // usually two per Chinese character, so its size differs from the text's.
    const std::string s = platform::toNarrow(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                                 static_cast<size_t>(text.size())),
                                             950);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

Universe::Universe(const UniverseOptions& options)
    : options_(options), random_(options.seed), version_(options.start), tradingDate_(DateOf(options.start))
{
    // Order matters: makeGroups needs the stocks and futures already listed, and makeExtras the
    // stocks. Symbols appended after makeGroups are not in the groups it built.
    makeExchanges();
    makeStocks();
    makeIndices();
    makeDerivatives();
    makeTables();
    makeGroups();
    makeExtras();
    makeWeeklyOptions();
    makeClassSets();
    makeTradeClassSets();
    makeIndexSets();
    makeMarketSymbols();
    makeSpreadFutures();
    makeForeignFutures();
    makeEmergingGold();
    makeOptionBarSets();
}

void Universe::makeExchanges()
{
    // Exchange 1 has two rows, told apart by sub exchange -1 and 4, the same values makeStocks
    // gives its two boards. The plain ASCII name needs no conversion, being the same bytes in code
    // page 950.
    exchanges_ = {
        {1, -1, Big5(QString::fromUtf16(u"證券交易所")), 8, 1},
        {1, 4, Big5(QString::fromUtf16(u"櫃檯買賣中心")), 8, 2},
        {2, -1, Big5(QString::fromUtf16(u"期貨交易所")), 8, 3},
        {3, -1, "Overseas Market", -5, 4},
    };
}

// Each draw has a statement of its own: within one expression C++ would leave the order of the
// draws open, and the same seed could give other names. Names can repeat; the code tells stocks
// apart.
QByteArray Universe::stockName(int exch)
{
    if (exch == 3) {
        QByteArray n = kWordA[random_() % std::size(kWordA)];
        n += ' ';
        n += kWordB[random_() % std::size(kWordB)];
        n += ' ';
        n += kSuffix[random_() % std::size(kSuffix)];
        return n;
    }
    QString n = QString::fromUtf16(kLead[random_() % std::size(kLead)]);
    n += QString::fromUtf16(kSecond[random_() % std::size(kSecond)]);
    // About one name in three gets an industry word, which costs a further draw, so a domestic
    // name uses three or four draws. The word is picked independently of the stock's
    // classification group.
    if (random_() % 3 == 0)
        n += QString::fromUtf16(kTrade[random_() % std::size(kTrade)]);
    return Big5(n);
}

// Expects a number not used before, since the code is derived from it alone. Draws the name, then
// the price, then the group, in that order for both markets.
USymbol Universe::makeStock(int exch, int sexc, int n)
{
    // Value initialisation leaves the fields not set below empty or zero, among them ldate, where
    // 0 means no last trading day.
    USymbol s{};
    s.kind = SymbolKind::Stock;
    s.exch = exch;
    s.sexc = sexc;
    if (exch == 3) {
        // Tickers of three to four letters, made unique by the running number.
        QByteArray code;
        int v = n;
        // Writes n in base 26 with A as zero, padded to three letters: 0 gives AAA, 2400 gives
        // DOI, and 17576 is the first with four letters, BAAA.
        for (int i = 0; i < 3 || v > 0; ++i) {
            code.prepend(char('A' + v % 26));
            v /= 26;
        }
        s.code = code;
    } else {
        s.code = QByteArray::number(1101 + n);
    }
    s.name = stockName(exch);
    // Between 10.00 and 999.99 in whole cents, so two decimals write it exactly.
    const double price = 10 + (random_() % 99000) / 100.0;
    s.eprc = number(price, 2);
    // Together with the exchange this selects a row of makeTables: the price tables and sessions
    // there are keyed by the same pair.
    s.prctp = exch == 3 ? 4 : 1;
    s.unit = exch == 3 ? 1 : 1000;
    // A position in kIndustries. Overseas stocks draw one too, but makeGroups takes only those of
    // exchange 1.
    s.grp = static_cast<int>(random_() % std::size(kIndustries));
    s.updated = options_.start;
    return s;
}

void Universe::makeStocks()
{
    // Rounded down: 3000 stocks at 20 per cent give 600, and these come last, after the 2400
    // domestic ones with codes 1101 to 3500.
    const int overseas = options_.stocks * options_.overseasShare / 100;
    for (int i = 0; i < options_.stocks; ++i) {
        const bool abroad = i >= options_.stocks - overseas;
        // One in five domestic stocks trades on the second board.
        const int sexc = !abroad && i % 5 == 4 ? 4 : -1;
        // One running number serves both markets and lives on in the object, so stocks listed
        // later by Advance cannot reuse a code.
        symbols_.push_back(makeStock(abroad ? 3 : 1, sexc, nextStockNumber_++));
    }
}

void Universe::makeIndices()
{
    // The two market indexes go under the code charts treat as an index, on the main board
    // (sub exchange 0) and the second board (1).
    const struct {
        const char* code;
        const char16_t* name;
        int sexc;
    } indices[] = {{"#001", u"加權指數", -1}, {"#002", u"電子類指數", -1}, {"#003", u"金融保險類指數", -1},
                   {"#004", u"櫃買指數", -1},  {"999999", u"大盤指數", 0},  {"999998", u"櫃買大盤", 1}};
    for (const auto& [code, name, sexc] : indices) {
        USymbol s{};
        s.kind = SymbolKind::Index;
        s.exch = 1;
        s.sexc = sexc;
        s.code = code;
        s.name = Big5(QString::fromUtf16(name));
        s.eprc = "0.01";
        s.prctp = 2;
        s.unit = 1;
        s.updated = options_.start;
        symbols_.push_back(s);
    }
    // The market statistics symbols: their board's totals, counts and five groups.
    for (const MarketStatisticsSymbol& m : kMarketStatistics) {
        const QByteArray code = m.code;
        const QString board = m.sexc == 0 ? QStringLiteral(u"上市") : QStringLiteral(u"上櫃");
        // The code decides the name: those starting with 89999 are order and trade statistics if
        // they end in 9 or 8, else rise and fall counts; others are group statistics labelled with
        // their last character.
        const QString name = code.startsWith("89999") ? board + (code.endsWith('9') || code.endsWith('8')
                                                                     ? QStringLiteral(u"委託成交統計")
                                                                     : QStringLiteral(u"漲跌家數"))
                                                      : board + QStringLiteral(u"類股統計") + QChar(code.back());
        USymbol s{};
        s.kind = SymbolKind::Index;
        s.exch = 1;
        s.sexc = m.sexc;
        s.code = code;
        s.name = Big5(name);
        s.eprc = "1";
        s.prctp = 2;
        s.unit = 1;
        s.updated = options_.start;
        symbols_.push_back(s);
    }
}

void Universe::makeDerivatives()
{
    // A month whose settlement day has passed is no longer listed: the first is the near month.
    const int firstMonth = NearMonth(tradingDate_);
    for (const IndexFuture& f : kIndexFutures) {
        // The three margins are 12, 9 and 8 per cent of the contract's value at the fixed level:
        // for TXF 200 * 18000 = 3600000, hence 432000, 324000 and 288000.
        UContract fc{f.comn, Big5(QString::fromUtf16(f.name)), 2, 0, 1, tradingDate_, f.bet, "TWD",
                     f.bet * f.level * 0.12, f.bet * f.level * 0.09, f.bet * f.level * 0.08, "#001", options_.start};
        contracts_.push_back(fc);
        UContract oc{f.option, Big5(QString::fromUtf16(f.optionName)), 2, 0, 2, tradingDate_, f.bet / 4, "TWD",
                     0, 0, 0, f.comn, options_.start};
        contracts_.push_back(oc);
        for (int m = 0; m < options_.futureMonths; ++m) {
            const int month = AddMonths(firstMonth, m);
            USymbol fut{};
            fut.kind = SymbolKind::Future;
            fut.exch = 2;
            fut.sexc = -1;
            fut.code = QByteArray(f.comn) + QByteArray::number(month);
            fut.name = Big5(QString::fromUtf16(f.name) + QString::number(month % 100) + QString::fromUtf16(u"月"));
            fut.comn = f.comn;
            fut.setm = QByteArray::number(month) + '-';
            fut.eprc = "1";
            fut.prctp = 3;
            fut.unit = 1;
            // The options below copy this date, so a month's future and its options stop trading
            // on the same day.
            fut.ldate = SettlementDay(month);
            fut.updated = options_.start;
            symbols_.push_back(fut);
            // Each option month is a commodity of its own whose underlying is that month's future,
            // so an option names its future as its related symbol.
            const QByteArray monthComn = QByteArray(f.option) + QByteArray::number(month);
            UContract mc{monthComn, Big5(QString::fromUtf16(f.optionName) + QString::number(month % 100) + QString::fromUtf16(u"月")),
                         2, fut.sexc, 2, tradingDate_, f.bet / 4, "TWD", 0, 0, 0, "2:65535:" + fut.code + ":1;",
                         options_.start}; // keyed like its options, which have no sub exchange
            contracts_.push_back(mc);
            // Rounds to the nearest multiple of the step, so that strikes stay on the grid even if
            // a level is set between two of them.
            const double atm = std::round(f.level / f.strikeStep) * f.strikeStep;
            // The middle strike counts once: 8 per side gives 17 strikes, for TXF from 17200 to
            // 18800, and 34 options a month with calls and puts.
            for (int k = -options_.strikesPerSide; k <= options_.strikesPerSide; ++k) {
                const double strike = atm + k * f.strikeStep;
                for (const char* side : {"C", "P"}) {
                    // Starts from the month's future to inherit exchange, sub exchange, month,
                    // unit and last day; whatever differs for an option must be overwritten below.
                    USymbol opt = fut;
                    opt.kind = SymbolKind::Option;
                    opt.code = QByteArray(f.option) + QByteArray::number(month) + side + QByteArray::number(int(strike));
                    opt.name = Big5(QString::fromUtf16(f.optionName) + QString::number(month % 100) + QString::fromUtf16(u"月")
                                    + QString::number(int(strike)) + (side[0] == 'C' ? QString::fromUtf16(u"買權") : QString::fromUtf16(u"賣權")));
                    opt.comn = monthComn;
                    opt.poc = side;
                    // For an option this field holds the strike, not a reference price.
                    opt.eprc = number(strike, 0);
                    opt.prctp = 5;
                    symbols_.push_back(opt);
                }
            }
        }
    }
}

void Universe::makeTables()
{
    // The first and last day of the calendar year of the trading date: 20240102 gives 20240101 and
    // 20241231.
    const int sd = tradingDate_ / 10000 * 10000 + 101;
    const int ed = tradingDate_ / 10000 * 10000 + 1231;
    // Decimal prices everywhere: decp 10 (a fraction table would give its denominator). The
    // steps are triples {band's lower price, upper price, tick}: one band each, the tick the
    // quote stream moves by.
    priceTables_ = {
        {1, 1, "stock ticks", "0:1000000:0.01:", 10, 2, 2, 2, sd, ed, options_.start},
        {1, 2, "index points", "0:1000000:0.01:", 10, 2, 2, 2, sd, ed, options_.start},
        {2, 3, "futures points", "0:1000000:1:", 10, 0, 0, 0, sd, ed, options_.start},
        {2, 5, "option points", "0:1000000:0.1:", 10, 1, 1, 1, sd, ed, options_.start},
        {3, 4, "cents", "0:1000000:0.01:", 10, 2, 2, 2, sd, ed, options_.start},
    };
    // One session per price table, under the same exchange and price type. Times are hhmm without
    // leading zeros, and 2400 closes a period at midnight.
    sessions_ = {
        {1, 1, "", "", "900:1330|", "regular", sd, ed, options_.start},
        {1, 2, "", "", "900:1330|", "index", sd, ed, options_.start},
        // The night session runs past midnight: its part after midnight is a period of its own,
        // moved to the next day (adjtd=n: the two times before it lie n days after the trading
        // date), so that the periods stay in time order.
        {2, 3, "", "", "845:1345|1500:2400|0:500|adjtd=1|", "day and night", sd, ed, options_.start},
        {2, 5, "", "", "845:1345|1500:2400|0:500|adjtd=1|", "day and night", sd, ed, options_.start},
        {3, 4, "", "", "2230:2400|0:500|adjtd=1|", "overseas", sd, ed, options_.start},
    };
}

void Universe::makeGroups()
{
    // Runs on through all groups, so the industries get 1 to 10 and the futures and overseas
    // groups 11 and 12.
    int seq = 1;
    for (int g = 0; g < int(std::size(kIndustries)); ++g) {
        UGroup grp{1, 1, 0, g + 1, 1, seq++, 0, Big5(QString::fromUtf16(kIndustries[g])), Big5(QString::fromUtf16(u"產業分類")), {}, options_.start};
        // The sub exchange is not tested, so stocks of both domestic boards share an industry's
        // group.
        for (int i = 0; i < symbols_.size(); ++i)
            if (symbols_[i].kind == SymbolKind::Stock && symbols_[i].exch == 1 && symbols_[i].grp == g)
                grp.members.push_back(i);
        groups_.push_back(grp);
    }
    UGroup futures{2, 2, 0, 100, 2, seq++, 0, Big5(QString::fromUtf16(u"指數期貨")), Big5(QString::fromUtf16(u"期貨")), {}, options_.start};
    UGroup overseas{3, 1, 0, 200, 1, seq++, 0, "Overseas stocks", "Overseas", {}, options_.start};
    for (int i = 0; i < symbols_.size(); ++i) {
        if (symbols_[i].kind == SymbolKind::Future)
            futures.members.push_back(i);
        else if (symbols_[i].kind == SymbolKind::Stock && symbols_[i].exch == 3)
            overseas.members.push_back(i);
    }
    groups_.push_back(futures);
    groups_.push_back(overseas);
}

void Universe::makeExtras()
{
    for (int i = 0; i < symbols_.size(); ++i) {
        // The reference stays valid because this loop appends to other lists only, not to
        // symbols_.
        const USymbol& s = symbols_[i];
        if (s.kind != SymbolKind::Stock || s.exch != 1)
            continue;
        seconds_.push_back({s.code, s.exch, s.sexc, 1000000u + static_cast<uint32_t>(random_() % 900000000u),
                            Big5(QString::fromUtf16(u"上市普通股")), {}, options_.start});
        seconds_.back().scgp = Big5(QString::fromUtf16(kIndustries[s.grp]));
        if (random_() % 4 == 0) {
            // From 0.00 to 4.99. With prices from 10 up, the price less the cash is at least 5.01;
            // the floor of 0.01 below matters only if these ranges change.
            const double cash = (random_() % 500) / 100.0;
            const double close = s.eprc.toDouble();
            // A day from 1 to 28 July of the trading year, for example 20240701 for a draw of 0.
            dividends_.push_back({s.code, s.exch, tradingDate_ / 10000 * 10000 + 700 + 1 + int(random_() % 28), cash,
                                  close, 0, close, std::max(close - cash, 0.01), options_.start});
        }
        if (random_() % 50 == 0)
            quoteIds_.push_back({s.code, s.exch, "Q" + s.code, "id " + s.code, tradingDate_, options_.start});
    }
    makeBrokers();
    makeRelated();
}

int64_t Universe::Advance(int changes, int deletions, int additions, int64_t seconds)
{
    // Moved first, since the trading date and the stamps of all records touched below are taken
    // from it.
    version_ += seconds;
    tradingDate_ = DateOf(version_);
    QList<int> live;
    for (int i = 0; i < symbols_.size(); ++i)
        if (symbols_[i].kind == SymbolKind::Stock && !symbols_[i].deleted)
            live.push_back(i);
    // The standard does not fix how std::shuffle uses the generator, so the same seed picks the
    // same stocks only with the same standard library.
    std::shuffle(live.begin(), live.end(), random_);
    // Shared by both loops, so no stock is renamed and deleted in one step, and requests beyond
    // the supply are cut: 5 live stocks with 3 changes and 4 deletions give 3 and 2.
    int used = 0;
    for (int k = 0; k < changes && used < live.size(); ++k, ++used) {
        USymbol& s = symbols_[live[used]];
        s.name = stockName(s.exch);
        s.updated = version_;
    }
    for (int k = 0; k < deletions && used < live.size(); ++k, ++used) {
        USymbol& s = symbols_[live[used]];
        s.deleted = true;
        s.updated = version_;
    }
    for (int k = 0; k < additions; ++k) {
        USymbol s = makeStock(1, -1, nextStockNumber_++);
        // makeStock stamps the start time; without this a client asking for changes since its last
        // version would miss the new stock.
        s.updated = version_;
        symbols_.push_back(s);
    }
    return version_;
}

} // namespace quotesim
