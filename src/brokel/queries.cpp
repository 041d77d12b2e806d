// Query bodies (class 2) and the queries behind the exports: reports, details, positions with
// their holder counts, risk data, server data and branches.
#include "brokel/order_client.h"
#include "brokel/tag_pairs.h"

#include <json/json.h>

#include <cstdio>
#include <memory>

namespace brokel {

namespace {

// Branch, account number and account type as tags 4, 5 and 48, the part the account queries have
// in common.
std::string accountPairs(const LoginAccount& a) {
    std::string body;
    appendPair(body, "4", a.BranchNo);
    appendPair(body, "5", a.Account);
    appendPair(body, "48", std::string(1, a.AccountType));
    return body;
}

} // namespace

// Builds the body as "1=2;2=subtype;" followed by the pairs of that subtype. An unknown subtype,
// or one whose account or record is null, yields the opening pairs alone. The order of the pairs
// is the order of the calls.
std::string OrderClient::formatRequest(int subtype, const LoginAccount* account, const std::string& text,
                                       const OrderRecord* record, uint32_t marketWord, bool fullTable) {
    std::string body = "1=2;2=" + std::to_string(subtype) + ";";
    // The market is in the low 16 bits and the sub-market in the high 16: 0x00050002 is market 2,
    // sub-market 5. A half of 65535 stands for "not given".
    const int market = static_cast<int>(marketWord & 0xFFFF);
    const int subMarket = static_cast<int>(marketWord >> 16);
    switch (subtype) {
    case 3:
    case 6:
    case 34:
        if (!account) break;
        body += accountPairs(*account);
        appendPair(body, "28", account->Id);
        appendPair(body, "67", std::string(1, account->Tag67));
        // Tag 187 is derived from the same field as tag 67: 'Y' gives "1", anything else "0".
        appendPair(body, "187", account->Tag67 == 'Y' ? "1" : "0");
        // Subtypes 6 and 34 share this body but ignore the text.
        if (subtype == 3 && !text.empty()) appendPair(body, "79", text);
        break;
    case 8:
    case 20:
        if (!account) break;
        body += accountPairs(*account);
        appendPair(body, "67", std::string(1, account->Tag67));
        break;
    case 19:
    case 21:
        if (!record) break;
        appendPair(body, "4", record->BranchNo);
        appendPair(body, "5", record->Account);
        appendPair(body, "48", std::string(1, record->lType));
        appendPair(body, "12", std::string(1, record->TranType));
        appendPair(body, "19", std::to_string(record->kdate));
        appendPair(body, "9", record->KeyNo);
        appendPair(body, "104", record->OrderNo);
        break;
    case 2:
        if (!record) break;
        appendPair(body, "51", std::to_string(record->mExch));
        appendPair(body, "52", std::to_string(record->sExch));
        appendPair(body, "13", record->Symbol);
        break;
    case 29:
        if (!account) break;
        body += accountPairs(*account);
        appendPair(body, "28", account->Id);
        appendPair(body, "405", "cgicall");
        appendPair(body, "406", "RozidIDU");
        // The byte count of the text goes ahead of the text itself; both must come from the same
        // string.
        appendPair(body, "261", std::to_string(text.size()));
        appendPair(body, "26", text);
        break;
    case 10:
    case 14:
    case 25:
    case 26:
        appendPair(body, "62", text);
        break;
    case 4:
        appendPair(body, "51", std::to_string(market));
        // 0xFFFF0002 asks for market 2 without tag 52, so no sub-market is named.
        if (subMarket != 65535) appendPair(body, "52", std::to_string(subMarket));
        appendPair(body, "58", text);
        appendPair(body, "123", "GZ");
        break;
    case 5:
        appendPair(body, "51", std::to_string(market));
        if (subMarket != 65535) appendPair(body, "52", std::to_string(subMarket));
        appendPair(body, "123", "GZ");
        // Tag 21 repeats the first 8 characters of the stamp in tag 62: "20030101010101" gives
        // "20030101". A shorter text is sent as it is.
        appendPair(body, "21", text.substr(0, 8));
        appendPair(body, "62", text);
        if (fullTable) appendPair(body, "500", "1");
        break;
    case 18:
        // Without a market tag 500 is "1" and tag 51 is left out; with one it is "4" and the
        // market follows.
        if (market == 65535) {
            appendPair(body, "500", "1");
            appendPair(body, "62", text);
        } else {
            appendPair(body, "500", "4");
            appendPair(body, "62", text);
            appendPair(body, "51", std::to_string(market));
        }
        break;
    case 27:
        appendPair(body, "51", std::to_string(market));
        // Unlike subtypes 4 and 5, the sub-market is sent here even when it is 65535.
        appendPair(body, "52", std::to_string(subMarket));
        appendPair(body, "62", text);
        break;
    default:
        break;
    }
    return body;
}

bool OrderClient::queryPositions(LoginAccount& account) {
    // reserveQuery() asks only while this flag is 1, so clearing it keeps a new holder from
    // sending the same query again until the flag is set.
    account.PosQueryFlag = 0;
    return buildFrame(formatRequest(account.AccountType == 'S' ? 34 : 6, &account), true);
}

// A null branch or account is looked up as an empty string. Returns 0 for an unknown account, with
// nothing sent or cleared.
int OrderClient::queryReports(char type, const char* branch, const char* account) {
    LoginAccount* a = accountBook_.find(type, branch ? branch : "", account ? account : "");
    if (!a) return 0;
    // Only this account's orders are asked for again, so only they leave the book.
    orderBook_.clearAccount(type, a->BranchNo, a->Account);
    // The book is cleared before the first request goes out, so replies fill an empty part. Both
    // requests are sent even if the first fails, and only two successes give 1.
    const bool today = buildFrame(formatRequest(8, a), true);
    const bool foreign = buildFrame(formatRequest(20, a), true);
    return today && foreign ? 1 : 0;
}

int OrderClient::queryDetail(int subtype, char type, const char* branch, const char* account, char tran, int key21,
                             const char* key9, const char* key104) {
    // The probe carries just the fields for the lookup. The request is made from the record found
    // in the book, so an order the book does not hold returns 0 and sends nothing.
    OrderRecord probe;
    copyField(probe.BranchNo, branch ? branch : "");
    copyField(probe.Account, account ? account : "");
    probe.lType = type;
    probe.TranType = tran;
    probe.bdate = key21;
    copyField(probe.KeyNo, key9 ? key9 : "");
    copyField(probe.OrderNo, key104 ? key104 : "");
    const OrderEntry* entry = orderBook_.findOrder(probe);
    if (!entry) return 0;
    return buildFrame(formatRequest(subtype, nullptr, {}, &entry->Main), true) ? 1 : 0;
}

int OrderClient::queryOpenInterest(char type, const char* branch, const char* account) {
    // Empties the positions of all accounts, even when the account asked for is not found. The
    // result is 0 either way.
    positions_.positions.clear();
    if (LoginAccount* a = accountBook_.find(type, branch ? branch : "", account ? account : "")) queryPositions(*a);
    return 0;
}

void OrderClient::reserveQuery(char type, const char* branch, const char* account, bool on, bool deals) {
    LoginAccount* a = accountBook_.find(type, branch ? branch : "", account ? account : "");
    if (!a) return;
    // The count to change is a reference, the other one a copy that is only read.
    int32_t& holders = deals ? a->DealHolders : a->OrderHolders;
    const int32_t other = deals ? a->OrderHolders : a->DealHolders;
    if (on) {
        ++holders;
        // Only the first holder over both counts triggers the query: with both at 0 an order
        // holder asks, and a deal holder who joins later finds the other count at 1 and does not.
        if (holders == 1 && other == 0 && a->PosQueryFlag == 1) queryPositions(*a);
    } else if (holders > 0) {
        --holders;
    }
}

// Returns the whole JSON text of the first stored entry that matches market and symbol, or an
// empty string. The symbol compare is exact, case included.
std::string OrderClient::findRisk(int market, const std::string& key) const {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (const auto& text : riskTexts_) {
        Json::Value value;
        // Anything but an object is passed over here, because looking up a member by name below
        // needs an object.
        if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr) || !value.isObject()) continue;
        const Json::Value& m = value["mExch"];
        // The market may come as the string "2" or the number 2. Any other kind becomes -1, which
        // no 16-bit market passed by getRiskData() equals.
        const int exch = m.isString() ? std::atoi(m.asCString()) : m.isNumeric() ? m.asInt() : -1;
        const Json::Value& s = value["Symbol"];
        if (exch == market && s.isString() && s.asString() == key) return text;
    }
    return {};
}

void OrderClient::getRiskData(uint16_t mExch, uint16_t sExch, const char* key) {
    const std::string symbol = key ? key : "";
    // A stored text is delivered at once through the callback and no query is sent; sExch takes
    // part only in the query.
    const std::string cached = findRisk(mExch, symbol);
    if (!cached.empty()) {
        // The pointer belongs to a local string, so the receiver must copy the text before it
        // returns.
        if (callbacks.active) callbacks.active(520, 0, 0, cached.c_str());
        return;
    }
    OrderRecord probe;
    probe.mExch = static_cast<int16_t>(mExch);
    probe.sExch = static_cast<int16_t>(sExch);
    copyField(probe.Symbol, symbol);
    buildFrame(formatRequest(2, nullptr, {}, &probe), true);
}

int OrderClient::getServerData(char type, const char* branch, const char* account, const char* request) {
    LoginAccount* a = accountBook_.find(type, branch ? branch : "", account ? account : "");
    if (!a) return 0;
    // A null request is sent as an empty text, with tag 261 at 0.
    return buildFrame(formatRequest(29, a, request ? request : ""), true) ? 1 : 0;
}

// Hands out each stored branch text that is not empty, and asks the server only if there was none.
// Stored texts prevent the query even when no callback is set.
void OrderClient::getBranchData() {
    bool any = false;
    for (const auto& text : branchTexts_) {
        if (text.empty()) continue;
        any = true;
        if (callbacks.active) callbacks.active(532, 0, 0, text.c_str());
    }
    if (!any) buildFrame(formatRequest(10, nullptr, "20030101010101"), true);
}

} // namespace brokel
