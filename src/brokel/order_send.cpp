// Order requests: new stock, futures and stop futures orders, changes and cancels; their bodies,
// checks, certificate signing and result codes.
#include "brokel/cert_signer.h"
#include "brokel/clock.h"
#include "brokel/order_client.h"
#include "brokel/order_request.h"
#include "brokel/signed_texts.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace brokel {

namespace {

// Covers building and signing together: start is taken on entry, and the check sits just before
// buildFrame, so a request that grew old while it was being signed is dropped with -5 instead of
// sent.
constexpr int kSendLimitSeconds = 3;

// Accepts counts outside one day, since the caller subtracts a clock offset that may cross
// midnight. In C++ % keeps the sign, hence the second step: -30 becomes 86370 and prints as
// 235930.
std::string hhmmss(int seconds) {
    seconds %= 86400;
    if (seconds < 0) seconds += 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// start must come from secondsOfDay(). A negative difference means midnight has passed: from 86399
// to 1 gives -86398, then 2. Spans of a day or more can't be told apart from short ones.
int elapsed(int start) {
    int now = localNow().secondsOfDay() - start;
    if (now < 0) now += 86400;
    return now;
}

// Null reads as empty text, so host pointers can be passed in directly. The width counts bytes,
// without the terminating NUL.
std::string cut(const char* text, std::size_t width) {
    std::string s = text ? text : "";
    if (s.size() > width) s.resize(width);
    return s;
}

} // namespace

// A non-zero signMode_, stored by setSignInfo, forces signing for all accounts; otherwise bit 0x40
// of the account decides.
bool OrderClient::signingRequired(const LoginAccount& account) const {
    return (account.id_cmt & 0x40) != 0 || signMode_ != 0;
}

// Resolves the pair used for symbol lookups only; the body carries the request's own exchange
// numbers. On false, m and s are left untouched, so callers must stop there. 'S' resolves for new
// orders alone.
bool OrderClient::exchangePair(char tran, uint16_t mExch, uint16_t sExch, const std::string& symbol, bool newOrder,
                               uint16_t& m, uint16_t& s) const {
    switch (tran) {
    case 'C': case 'D': case 'F': m = 1; s = 65535; return true;
    case 'E': m = 1; s = 4; return true;
    case 'O': m = 2; s = 3; return true;
    case 'S':
        if (!newOrder) return false;
        m = mExch;
        s = sExch;
        return true;
    case 'T':
        m = 2;
        // 65535 stands for an exchange that was not given. The symbol then decides: one with a
        // '-', such as "AB1-2", gives 5, any other gives 2.
        s = sExch != 65535 ? sExch : (symbol.find('-') != std::string::npos ? 5 : 2);
        return true;
    default:
        return false;
    }
}

// Slots 43, 45, 47 and 48 come from the host's getter callbacks while revSymData is off, else from
// the reference tables. Only a first symbol missing from those tables fails; a missing second leg
// merely leaves its month out.
bool OrderClient::fillSymbolSlots(BodyTemplate& t, uint16_t m, uint16_t s, const std::string& symbol,
                                  const std::string& symbol2) {
    if (!revSymData) {
        const char* esno = getters.esno ? getters.esno(m, s, symbol.c_str()) : " ";
        // An absent getter yields a single space here, while a getter that returns null yields
        // empty text. The number getters fall back to 0.
        t.set(48, std::string(esno ? esno : ""));
        std::string month = std::to_string(getters.mon ? getters.mon(m, s, symbol.c_str()) : 0);
        // Two legs share one slot: months 202401 and 202402 are sent as "202401-202402".
        if (!symbol2.empty()) month += "-" + std::to_string(getters.mon ? getters.mon(m, s, symbol2.c_str()) : 0);
        t.set(43, month);
        t.set(45, std::to_string(getters.fp ? getters.fp(m, s, symbol.c_str()) : 0));
        t.set(47, symbol);
        return true;
    }
    // Returning true with the slots unfilled is deliberate control flow: in these modes the lookup
    // is skipped and the order goes on.
    if (symbolsEnable != 1 || !harvoMode) return true;
    SymbolRow* row = reference_.findSymbolRow(m, s, symbol);
    if (!row) return false;
    t.set(48, std::string(fieldText(row->rec.ExchCode)));
    std::string month(fieldText(row->rec.Delivery));
    if (!symbol2.empty())
        if (SymbolRow* row2 = reference_.findSymbolRow(m, s, symbol2)) month += "-" + std::string(fieldText(row2->rec.Delivery));
    t.set(43, month);
    // A symbol row may have no class row; the order is still accepted, with "0" here and an empty
    // text in slot 47.
    t.set(45, row->classRow ? std::to_string(row->classRow->rec.op) : std::string("0"));
    t.set(46, "0");
    t.set(47, row->classRow ? std::string(fieldText(row->classRow->rec.Symbol)) : std::string());
    return true;
}

// The two clock tags make the result differ from call to call, so build it once per request and
// pass the same string to both signing and framing. With local time 09:00:05 and serverOffset_ 5
// it adds 124=090000 and 224=090005.
std::string OrderClient::writeBody(const BodyTemplate& t, int subtype) const {
    std::string body = t.pairs();
    body += "124=" + hhmmss(localNow().secondsOfDay() - serverOffset_) + ";";
    body += "224=" + hhmmss(localNow().secondsOfDay()) + ";";
    if (subtype == 20) body += "94=AMVR;";
    else body += "189=-1;94=AMVR;";
    return body;
}

// With no tradable accounts the ordering account signs for itself and bit 5 is not looked at. Null
// means refusal, which callers turn into 4 (new order) or 106 (change, cancel). The body still
// names the ordering account; the signer supplies the certificate fields.
LoginAccount* OrderClient::signingAccount(LoginAccount& account) const {
    const auto& tradable = accountBook_.tradable();
    if (tradable.empty()) return &account;
    // Orders go through the first tradable account, unless it or the account may not (bit 5).
    if ((tradable.front()->id_cmt & 32) || (account.id_cmt & 32)) return nullptr;
    return tradable.front();
}

// Returns 0 once the frame is built, 1 for an unknown account, 4 without a permitted signer, 5 for
// an unsupported tran or an unknown symbol, 9 when the unsigned frame fails, -5 when too late, or
// a code of signAndSend. With send 0 all earlier steps run and -6 reports that the order got as
// far as sending.
int OrderClient::openNewOrder(char type, const std::string& branch, const std::string& accountNo, OrderRequest& r,
                              int send) {
    const int start = localNow().secondsOfDay();
    LoginAccount* account = accountBook_.find(type, branch, accountNo);
    if (!account) return 1;
    LoginAccount* signer = signingAccount(*account);
    if (!signer) return 4;
    uint16_t m = 0, s = 0;
    if (!exchangePair(r.tran, r.mExch, r.sExch, r.symbol, true, m, s)) return 5;
    // Replaces whatever price the caller normalised, and does so before slot 13 is filled and
    // anything is signed.
    if (r.tran == 'F') r.price = " 0";

    BodyTemplate t;
    const int subtype = account->AccountType == 'S' ? 20 : signingRequired(*account) ? 2 : 1;
    t.set(0, "1");
    t.set(1, std::to_string(subtype));
    t.set(2, std::string(account->BranchNo));
    t.set(3, std::string(account->Account));
    char type48 = account->AccountType;
    // An 'M' account has to be narrowed to one market by tran: C, D, E, F give 'T', O and T give
    // 'F', the rest 0. strchr also matches the terminating NUL, hence the extra test of r.tran.
    if (type48 == 'M') type48 = std::strchr("CDEF", r.tran) && r.tran ? 'T' : (r.tran == 'O' || r.tran == 'T') ? 'F' : 0;
    t.set(4, type48);
    t.set(5, 'I');
    t.set(8, r.oType);
    t.set(9, r.tran);
    t.set(10, r.symbol);
    t.set(11, std::to_string(r.qty));
    t.set(13, r.price);
    t.set(14, r.buySell);
    t.set(16, r.tradeClass);
    t.set(17, r.timeInForce);
    t.set(18, r.orderCode);
    if (!r.symbol2.empty() || r.buySell2) {
        char leg[64];
        // The second leg repeats the first leg's quantity. For tran 'T', symbol2 "XYZ4", side 'S'
        // and quantity 2 the text is "F_XYZ4_S_2". actOnOrder finds the symbol between the first
        // two underscores, so keep that layout.
        std::snprintf(leg, sizeof leg, r.tran == 'T' ? "F_%s_%c_%d" : "O_%s_%c_%d", r.symbol2.c_str(), r.buySell2 ? r.buySell2 : ' ', r.qty);
        t.set(19, std::string(leg));
    }
    t.set(20, r.reserved208);
    t.set(21, r.origin);
    t.set(28, std::to_string(r.reverseQty));
    t.set(29, std::to_string(r.stopType));
    t.set(30, r.stopPrice);
    // The numbers as requested, not the resolved m and s; an exchange that was not given goes out
    // as 65535.
    t.set(31, std::to_string(r.mExch));
    t.set(32, std::to_string(r.sExch));
    t.set(33, r.dayTrade);
    t.set(34, r.priceKind);
    t.set(35, std::to_string(r.denominator));
    t.set(37, std::string(account->Tag193));
    t.set(38, r.orderTag);
    t.set(39, r.reserved134);
    t.set(40, r.recoverPrice);
    t.set(46, "0");
    if (!fillSymbolSlots(t, m, s, r.symbol, r.symbol2)) return 5;
    const std::string body = writeBody(t, subtype);

    // The signer's flags choose the path here, whereas the subtype in slot 1 came from the
    // ordering account.
    if (!signingRequired(*signer)) {
        // Lateness is tested before send, so a slow trial run with send 0 reports -5 and not -6.
        if (elapsed(start) > kSendLimitSeconds) return -5;
        if (send == 0) return -6;
        return buildFrame(body, true) ? 0 : 9;
    }
    return signAndSend(body, t, *signer, type, start, send, true, r);
}

// Signs a text, then frames the unchanged body with the signature beside it. Failure codes depend
// on newOrder: 6 or 108 for building the text, 8 or 110 for signing, 7 or 109 for the frame. A
// signer that can't be bound or gives no expiry is 8, and an expired certificate 10, for both
// kinds.
int OrderClient::signAndSend(const std::string& body, const BodyTemplate& t, const LoginAccount& signer, char keyType,
                             int start, int send, bool newOrder, const OrderRequest& request) {
    // The body is the default text to sign. It stays so for a new order whose keyType is neither
    // 'F' nor 'T', even with caMode 1.
    std::string text = body;
    std::string names;
    std::string commaFree;
    const bool certificate = caMode == 1;
    // Changes and cancels in harvoMode start from the T text for any keyType. The 'F' and 'T'
    // branches below then build their own over it; for other types this one is signed.
    if (!newOrder && certificate && harvoMode) {
        if (!buildTText(t, signedTradingDate(t, replies_.exchStates, serverDate_), false, text) || !buildTNames(t, names)) return 108;
        commaFree = text;
        for (char& c : commaFree) c = c == ',' ? '|' : c;
    }
    if (certificate && keyType == 'F') {
        if (!buildFText(t, text)) return newOrder ? 6 : 108;
        commaFree = text;
        // The step above may have filled the names, and an F text is sent without them.
        names.clear();
    } else if (certificate && keyType == 'T') {
        // Only a new order can have its legs swapped; a change or cancel passes an empty request,
        // which must not be consulted.
        const bool reversed = newOrder && legsReversed(request, t);
        if (!buildTText(t, signedTradingDate(t, replies_.exchStates, serverDate_), reversed, text) || !buildTNames(t, names)) return newOrder ? 6 : 108;
        commaFree = text;
        // A new order's text keeps its own '|' as '^'; the ',' of both become '|'.
        if (newOrder)
            for (char& c : commaFree) c = c == '|' ? '^' : c;
        // Must follow the '^' replacement: "a|b,c" becomes "a^b|c". The other way round, the
        // former commas would turn into '^' too and the two separators could no longer be told
        // apart.
        for (char& c : commaFree) c = c == ',' ? '|' : c;
    }
    if (!certificate) {
        text = body;
        names.clear();
        commaFree.clear();
    }
    CertInfoRecord record{};
    // field binds to the array itself, so sizeof is its full size; through a pointer it would be
    // the pointer's size. Longer values are cut and still NUL-terminated.
    const auto put = [](auto& field, const std::string& value) {
        std::snprintf(field, sizeof field, "%s", value.c_str());
    };
    put(record.CertPath, certPath_);
    put(record.CertSecret, certSecret_);
    put(record.Id, signer.Id);
    put(record.BranchNo, signer.BranchNo);
    put(record.Account, signer.Account);
    record.AccountType = signer.AccountType;

    std::string why;
    if (!signer_ || !signer_->bind(why)) {
        if (!why.empty()) debug(kDebugTrace, "%s", why.c_str());
        return 8;
    }
    int errorCode = 0, expDate = 0, expTime = 0;
    const int failSign = newOrder ? 8 : 110;
    // The order matters: the certificate is set before signing, and the expiry, signature and
    // serial are read afterwards. The || skips signing when the certificate is refused.
    if (signer_->setCertInfo(&record, &errorCode) != 0 || signer_->certSign(text.c_str(), &errorCode) != 0) return failSign;
    if (signer_->getExpDateTime(&expDate, &expTime) != 0) return 8;
    // Measured against the server's date and time, not the local clock. The expiry moment itself
    // no longer counts: on the same date, serverTime_ equal to expTime gives 10.
    const bool valid = serverDate_ < expDate || (serverDate_ == expDate && serverTime_ < expTime);
    if (!valid) return 10;
    char signature[4096] = {}, serial[256] = {}, libType[256] = {}, libTypeAgain[256] = {};
    if (signer_->getSignature(signature, sizeof signature) != 0) return failSign;
    signer_->getCertSerialNum(serial, sizeof serial);
    signer_->getCertLibType(libType, sizeof libType, libTypeAgain, sizeof libTypeAgain);
    if (elapsed(start) > kSendLimitSeconds) return -5; // 4 s or more, counted in whole seconds
    // Trial runs exist for new orders only. Coming this late, -6 also shows that signing worked
    // and the certificate has not expired.
    if (newOrder && send == 0) return -6;
    const wire::SignatureParts parts{signature, serial, libType, names, commaFree};
    if (buildFrame(body, true, &parts)) return 0;
    return newOrder ? 7 : 109;
}

// Packs the arguments into an OrderRequest, cutting each text to its width, and leaves all checks
// to openNewOrder, whose result code is returned unchanged.
int OrderClient::sendStockOrder(char type, const char* branch, const char* account, uint16_t mExch, uint16_t sExch,
                                const char* symbol, char tran, char oType, char buySell, const char* price, int qty,
                                const char* text101, const char* priceKind, const char* text195, int send,
                                const char* text188) {
    debug(kDebugTrace, "MV_SendStockOrder: BranchNo=%s, Account=%s, mExch=%d, sExch=%d, Symbol=%s, Tran=%c, oType=%c, BuySell=%c, Price=%s, Qty=%d",
          branch, account, mExch, sExch, symbol, tran, oType, buySell, price, qty);
    OrderRequest r;
    r.mExch = mExch;
    r.sExch = sExch;
    r.symbol = cut(symbol, 19);
    r.buySell = buySell;
    r.priceKind = cut(priceKind, 7);
    // priceKind has to be set first, because the normalisation reads it.
    r.price = cut(normalisePrice(price ? price : "", r.priceKind, true, false).c_str(), 15);
    r.qty = qty;
    r.oType = oType;
    r.tran = tran;
    r.timeInForce = cut(text101, 28);
    // text101 carries two values: the code is up to ten characters from offset 8, so
    // "12345678ABCDEFGHIJKL" gives "ABCDEFGHIJ". timeInForce keeps the whole text, and eight
    // characters or fewer give no code.
    r.orderCode = r.timeInForce.size() > 8 ? cut(r.timeInForce.c_str() + 8, 10) : std::string();
    r.dayTrade = 'N';
    r.orderTag = cut(text195, 19);
    r.origin = cut(text188, 6);
    const int result = openNewOrder(type, branch ? branch : "", account ? account : "", r, send);
    debug(kDebugTrace, "OpenNewOrder=%d", result);
    return result;
}

// Builds a code of exactly ten characters that others read by position: 6 is mtType, 7 and 8 are
// fTimes, 9 is the price sign. A plain order with dayTrade 'N', oType 'O', a blank mtType outside
// harvoMode, fTimes 2 and price "-5" gives "INPSSO 022".
std::string OrderClient::futuresOrderCode(bool stop, char dayTrade, char oType, char mtType, uint16_t fTimes,
                                          const char* price) const {
    if (harvoMode && caMode != 1 && mtType == ' ') mtType = 'S';
    char code[16];
    // NUL characters are written as spaces and fTimes is reduced to two digits (123 gives 23), so
    // no value can shift the positions after it.
    std::snprintf(code, sizeof code, "%c%c%c%c%c%c%c%02u%c", stop ? 'O' : 'I', dayTrade ? dayTrade : ' ', stop ? '0' : 'P',
                  stop ? ' ' : 'S', stop ? ' ' : 'S', oType ? oType : ' ', mtType ? mtType : ' ', fTimes % 100u,
                  price && price[0] == '-' ? '2' : '1');
    return code;
}

// Serves plain and stop orders alike. a.stop decides which extra fields are filled: the stop,
// recover and reverse values for a stop order, tradeClass for a plain one.
int OrderClient::sendFutureOrder(const FutureOrderArgs& a) {
    if (a.stop)
        debug(kDebugTrace, "MV_SendFutureOrder_S: BranchNo=%s, Account=%s, mExch=%d, sExch=%d, Symbol=%s, Tran=%c, oType=%c, BuySell=%c, Fordt=%s, Prcml=%s, DayTrade=%c, Price=%s, Denominator=%d, StopType=%d, StopPrc=%s, RecoverPrc=%s, Qty=%d, RevQty=%d, Symbol2=%s, BuySell2=%c, MtType=%c, FTimes=%d",
              a.branch, a.account, a.mExch, a.sExch, a.symbol, a.tran, a.oType, a.buySell, a.fordt, a.prcml, a.dayTrade,
              a.price, a.denominator, a.stopType, a.stopPrice, a.recoverPrice, a.qty, a.reverseQty, a.symbol2, a.buySell2,
              a.mtType, a.fTimes);
    else
        debug(kDebugTrace, "MV_SendFutureOrder: BranchNo=%s, Account=%s, mExch=%d, sExch=%d, Symbol=%s, Tran=%c, oType=%c, BuySell=%c, Fordt=%s, Prcml=%s, DayTrade=%c, Price=%s, Qty=%d, Symbol2=%s, BuySell2=%c, MtType=%c, FTimes=%d",
              a.branch, a.account, a.mExch, a.sExch, a.symbol, a.tran, a.oType, a.buySell, a.fordt, a.prcml, a.dayTrade,
              a.price, a.qty, a.symbol2, a.buySell2, a.mtType, a.fTimes);
    OrderRequest r;
    r.mExch = a.mExch;
    r.sExch = a.sExch;
    r.symbol = cut(a.symbol, 19);
    r.buySell = a.buySell;
    r.priceKind = cut(a.prcml, 7);
    r.price = cut(normalisePrice(a.price ? a.price : "", r.priceKind, false, a.stop).c_str(), 15);
    r.qty = a.qty;
    r.reverseQty = a.stop ? a.reverseQty : 0;
    r.oType = a.oType;
    r.tran = a.tran;
    r.timeInForce = cut(a.fordt, 7);
    r.orderCode = futuresOrderCode(a.stop, a.dayTrade, a.oType, a.mtType, a.fTimes, a.price);
    // fTimes 0 means a single leg: symbol2 and buySell2 are then ignored even if given, and
    // openNewOrder leaves slot 19 out.
    if (a.fTimes != 0) {
        r.symbol2 = cut(a.symbol2, 19);
        r.buySell2 = a.buySell2;
    }
    r.dayTrade = a.dayTrade;
    if (a.stop) {
        r.stopType = a.stopType;
        r.stopPrice = cut(a.stopPrice, 15);
        r.denominator = a.denominator;
        r.recoverPrice = cut(a.recoverPrice, 15);
    } else {
        r.tradeClass = a.tran == 'T' ? 'F' : a.tran;
    }
    r.orderTag = cut(a.text195, 19);
    r.origin = cut(a.text188, 4);
    const int result = openNewOrder(a.type, a.branch ? a.branch : "", a.account ? a.account : "", r, a.send);
    debug(kDebugTrace, "OpenNewOrder=%d", result);
    return result;
}

// Fills a probe record with the key fields and leaves the matching to the order book. The entry
// returned is the book's own, so edits through it change the stored order; null means no match.
OrderEntry* OrderClient::findOrderByKey(char type, const char* branch, const char* account, const char* key9,
                                        const char* key10, const char* key104, int key21) const {
    OrderRecord probe;
    copyField(probe.BranchNo, branch ? branch : "");
    copyField(probe.Account, account ? account : "");
    probe.lType = type;
    copyField(probe.KeyNo, key9 ? key9 : "");
    // A key10 that starts with a blank counts as not given and leaves the probe's field at its
    // default.
    if (key10 && key10[0] != ' ') copyField(probe.OrderSheet, key10);
    copyField(probe.OrderNo, key104 ? key104 : "");
    probe.bdate = key21;
    return orderBook_.findOrder(probe);
}

// Shared by cancelOrder and changeOrder: the stored order supplies the identity fields, the
// ChangeRequest what is new. Returns 104 for an unknown account, 106 without a signer, 107 when
// the symbol can't be resolved, 111 when the unsigned frame fails, -5 when too late, or a code of
// signAndSend.
int OrderClient::actOnOrder(OrderEntry& e, ChangeRequest& c) {
    const int start = localNow().secondsOfDay();
    OrderRecord& o = e.Main;
    LoginAccount* account = accountBook_.find(o.lType, o.BranchNo, o.Account);
    if (!account) return 104;
    LoginAccount* signer = signingAccount(*account);
    if (!signer) return 106;
    const bool certificate = caMode == 1;
    BodyTemplate t;
    const int subtype = account->AccountType == 'S' ? 20 : signingRequired(*account) ? 2 : 1;
    t.set(0, "1");
    t.set(1, std::to_string(subtype));
    t.set(2, std::string(account->BranchNo));
    t.set(3, std::string(account->Account));
    t.set(4, account->AccountType);
    t.set(5, c.action);
    t.set(6, std::string(o.KeyNo));
    // An order without a sheet number is identified by its Tag281 text instead.
    t.set(7, std::string(o.OrderSheet[0] ? o.OrderSheet : o.Tag281));
    t.set(8, o.oType);
    t.set(9, o.TranType);
    t.set(10, std::string(o.Symbol));
    t.set(11, std::to_string(c.qty));
    t.set(12, std::to_string(c.remaining));
    t.set(13, c.price);
    t.set(14, o.BuySell);
    t.set(16, o.Tag100);
    // An empty text in the request means "keep the stored value", as for the stop price and price
    // kind below. The price in slot 13 has no such fallback, so each caller must supply it.
    t.set(17, c.timeInForce.empty() ? std::string(o.Fordt) : c.timeInForce);
    // The sign character of the spread code follows the price as sent (a text that begins with
    // a letter reads as 0 and changes nothing).
    std::string code = o.SpreadCode;
    const bool letter = !c.price.empty() && std::isalpha(static_cast<unsigned char>(c.price[0]));
    const double sent = letter ? 0 : std::strtod(c.price.c_str(), nullptr);
    // Position 9 is the sign digit written by futuresOrderCode: "INPSSO 021" with price "-3" goes
    // out as "INPSSO 022". Only the copy being sent changes; a zero price or a kind other than LMT
    // keeps the digit.
    if (code.size() >= 10 && (c.priceKind.empty() || c.priceKind == "LMT") && sent != 0) code[9] = sent < 0 ? '2' : '1';
    t.set(18, code);
    t.set(19, std::string(o.Leg2Text));
    t.set(20, std::string(o.Tag208));
    t.set(21, c.origin);
    // Sent as the character's decimal code, so 'Y' becomes "89"; an unset status is sent as empty
    // text.
    t.set(22, o.Status ? std::to_string(static_cast<int>(o.Status)) : std::string());
    t.set(23, std::string(o.Tag165));
    t.set(24, std::to_string(o.Tag166));
    if (account->AccountType == 'S') t.set(25, std::string(o.Agent));
    t.set(26, std::to_string(o.kdate));
    t.set(27, std::string(o.OrderNo));
    t.set(28, std::to_string(c.changeQty));
    t.set(29, std::to_string(o.stoptp));
    t.set(30, c.stopPrice.empty() ? std::string(o.stopprc) : c.stopPrice);
    // -1 marks an unknown exchange and is sent as empty text. Further down, the cast to uint16_t
    // turns it into 65535, which exchangePair takes as not given.
    t.set(31, o.mExch == -1 ? std::string() : std::to_string(o.mExch));
    t.set(32, o.sExch == -1 ? std::string() : std::to_string(o.sExch));
    t.set(33, o.DayTrade);
    t.set(34, c.priceKind.empty() ? std::string(o.Prcml) : c.priceKind);
    t.set(35, std::to_string(static_cast<int>(o.decp)));
    t.set(36, c.priceChange);
    t.set(37, std::string(account->Tag193));
    t.set(38, c.orderTag);
    t.set(40, c.recoverPrice);
    t.set(46, std::to_string(o.tqty + c.qty));
    // Only the certificate texts depend on a symbol lookup, so without caMode 1 an unknown symbol
    // does not stop a change or cancel.
    if (certificate) {
        uint16_t m = 0, s = 0;
        if (!exchangePair(o.TranType, static_cast<uint16_t>(o.mExch), static_cast<uint16_t>(o.sExch), o.Symbol, false, m, s))
            return 107;
        std::string symbol2;
        if (o.Leg2Text[0]) {
            const std::string leg = o.Leg2Text;
            const auto first = leg.find('_');
            const auto second = leg.find('_', first + 1);
            // Takes the part between the first two underscores: "F_XYZ4_S_2" gives "XYZ4". With a
            // single underscore the rest of the text is taken, as substr limits the count.
            if (first != std::string::npos) symbol2 = leg.substr(first + 1, second - first - 1);
        }
        if (!fillSymbolSlots(t, m, s, o.Symbol, symbol2)) return 107;
    }
    const std::string body = writeBody(t, subtype);
    if (!signingRequired(*signer)) {
        if (elapsed(start) > kSendLimitSeconds) return -5;
        return buildFrame(body, true) ? 0 : 111;
    }
    OrderRequest none;
    // send is fixed at 1, as there is no trial run here, and the empty request only fills the
    // parameter.
    return signAndSend(body, t, *signer, o.lType, start, 1, false, none);
}

// Cancels the whole open quantity at the stored price, which is passed on without normalising. -1
// means that no order matches the keys; other results come from actOnOrder.
int OrderClient::cancelOrder(char type, const char* branch, const char* account, const char* key9, const char* key10,
                             const char* key104, int key21) {
    OrderEntry* e = findOrderByKey(type, branch, account, key9, key10, key104, key21);
    if (!e) return -1;
    ChangeRequest c;
    c.action = 'D';
    c.price = e->Main.Price;
    c.qty = OrderBook::remainingQty(*e);
    const int result = actOnOrder(*e, c);
    debug(kDebugTrace, "RecoverOrder=%d", result);
    return result;
}

// Returns -1 when no order matches or a zero price is refused, -2 for a negative quantity,
// otherwise the result of actOnOrder.
int OrderClient::changeOrder(char type, const char* branch, const char* account, const char* key9, const char* key10,
                             const char* key104, int key21, const char* text101, const char* priceKind,
                             const char* price, const char* text216, const char* text217, int qty, char flag192) {
    OrderEntry* e = findOrderByKey(type, branch, account, key9, key10, key104, key21);
    if (!e) return -1;
    OrderRecord& o = e->Main;
    if (qty < 0) return -2;
    // The first positive count wins: aqty, then lqty, then the quantity computed from the entry.
    // With aqty 10 and qty 3, slot 12 gets 7 and slots 11 and 28 get 3.
    const int base = o.aqty > 0 ? o.aqty : o.lqty > 0 ? o.lqty : OrderBook::remainingQty(*e);
    ChangeRequest c;
    c.action = 'C';
    c.remaining = base - qty;
    c.qty = qty;
    c.changeQty = qty;
    c.timeInForce = cut(text101, 7);
    c.priceKind = cut(priceKind, 7);
    c.stopPrice = cut(text216, 15);
    c.recoverPrice = cut(text217, 15);
    const LoginAccount* account_ = accountBook_.find(o.lType, o.BranchNo, o.Account);
    // Stock accounts never send flag192. If the account is unknown the flag is kept, but
    // actOnOrder then ends with 104.
    c.priceChange = account_ && account_->AccountType == 'S' ? 0 : flag192;
    const std::string given = price ? price : "";
    c.price = cut(normalisePrice(given, c.priceKind, true, false).c_str(), 18);
    const bool market = strcasecmp(c.priceKind.c_str(), "MKT") == 0 || strcasecmp(c.priceKind.c_str(), "MTL") == 0;
    // Catches a price that normalising changed only by putting 'S' in front and whose value is
    // zero, such as "0" turned into "S0". Text that is no number also reads as zero. Market kinds
    // skip the test.
    if (!market && c.price.size() > 1 && c.price[0] == 'S' && given == c.price.substr(1) &&
        std::strtod(c.price.c_str() + 1, nullptr) == 0) {
        // Position 8 is the last digit of fTimes, so "INPSSO 021" is exempt and may be changed to
        // a zero price. The length test keeps the index inside the text, and the test of TranType
        // stops strchr from matching NUL.
        const bool exempt = std::strchr("OST", o.TranType) && o.TranType && std::strlen(o.SpreadCode) >= 9 && o.SpreadCode[8] != '0';
        if (!exempt) return -1;
    }
    // The stored spread code follows the sign of the new price.
    const double value = std::strtod(given.c_str(), nullptr);
    const std::size_t len = std::strlen(o.SpreadCode);
    if (len > 0) {
        char& last = o.SpreadCode[len - 1];
        // Applies to codes ending in '+' or '-'; a final '1' or '2' is left for actOnOrder to
        // adjust in the copy it sends. This edit is made in the order book before sending and
        // stays whatever the result.
        if (value < 0 && last == '+') last = '-';
        else if (value > 0 && last == '-') last = '+';
    }
    debug(kDebugTrace, "MV_ChangeSFutureOrder: Qty= %d, tqty=%d, aqty=%d, lqty=%d", qty, o.tqty, o.aqty, o.lqty);
    const int result = actOnOrder(*e, c);
    debug(kDebugTrace, "RecoverOrder=%d", result);
    return result;
}

// Returns 1, with nothing stored, when the signer can't be bound; otherwise the signer's own
// result. The mode is kept before that call, so from then on signingRequired sees it whatever the
// signer answers.
int OrderClient::setSignInfo(int mode, const char* text1, const char* text2, int* out) {
    std::string why;
    if (!signer_ || !signer_->bind(why)) {
        if (!why.empty()) debug(kDebugTrace, "%s", why.c_str());
        return 1;
    }
    signMode_ = mode;
    signText1_ = cut(text1, 511);
    signText2_ = cut(text2, 511);
    return signer_->setSignInfo(mode, "", signText1_.c_str(), signText2_.c_str(), out);
}

// Stores the path and secret that signAndSend uses for later orders. The id, branch, account and
// type serve this check alone, as each order takes them from its signer. Returns 1 if the signer
// can't be bound, else the first non-zero signer result, or 0.
int OrderClient::setCertInfo(const char* certPath, const char* certSecret, const char* id, const char* branch,
                             const char* account, char type, int* errorCode, int* expDate, int* expTime) {
    std::string why;
    if (!signer_ || !signer_->bind(why)) {
        if (!why.empty()) debug(kDebugTrace, "%s", why.c_str());
        return 1;
    }
    // Kept before the checks below, so a failed call still replaces the earlier path and secret.
    certPath_ = cut(certPath, 255);
    certSecret_ = cut(certSecret, 23);
    CertInfoRecord record{};
    std::snprintf(record.CertPath, sizeof record.CertPath, "%s", certPath_.c_str());
    std::snprintf(record.CertSecret, sizeof record.CertSecret, "%s", certSecret_.c_str());
    std::snprintf(record.Id, sizeof record.Id, "%s", id ? id : "");
    std::snprintf(record.BranchNo, sizeof record.BranchNo, "%s", branch ? branch : "");
    std::snprintf(record.Account, sizeof record.Account, "%s", account ? account : "");
    record.AccountType = type;
    int code = 0;
    if (int r = signer_->setCertInfo(&record, errorCode ? errorCode : &code); r != 0) return r;
    // A trial signature on a fixed text shows that the certificate can sign before the first order
    // needs it; nothing is sent.
    if (int r = signer_->certSign("CertSign Test", errorCode ? errorCode : &code); r != 0) return r;
    int date = 0, time = 0;
    // The host may pass null for any output; a local then takes the value and it is dropped.
    return signer_->getExpDateTime(expDate ? expDate : &date, expTime ? expTime : &time);
}

} // namespace brokel
