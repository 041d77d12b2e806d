// Exchange states, risk, branch and entrust notices, server data and the notices that only pass
// a message on.
#include "brokel/order_client.h"

#include <cstdio>

namespace brokel {

namespace {

// The width counts bytes, not characters, so a multi-byte character can be split.
std::string cut(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

// Whether a change of state reloads the market's symbol table: kind 1 only for TranType 'C',
// kind 2 only for 'T', every other kind always.
bool reloadsSymbols(const ExchStateEntry& e) {
    if (e.Kind == 1) return e.TranType == 'C';
    if (e.Kind == 2) return e.TranType == 'T';
    return true;
}

} // namespace

// Builds a state entry from the message, fills its gaps, then replaces the row with the same
// exchange, kind and extra type or appends a new one.
int OrderClient::onExchState() {
    ExchStateEntry entry;
    entry.Kind = static_cast<int32_t>(tags_.number(32));
    entry.TranType = tags_.text(12)[0];
    // Kind and letter fill in for each other; this must come before the exchange default, which
    // depends on the letter.
    if (entry.Kind == 0) entry.Kind = LetterToKind(entry.TranType);
    if (entry.TranType == 0) entry.TranType = KindToLetter(entry.Kind);
    entry.mExch = static_cast<uint16_t>(tags_.number(51));
    // Without tag 51 the letter decides: 'O' and 'T' give 2, 'S' gives 16, others 1.
    if (entry.mExch == 0) entry.mExch = entry.TranType == 'O' || entry.TranType == 'T' ? 2 : entry.TranType == 'S' ? 16 : 1;
    entry.ExchState = static_cast<int32_t>(tags_.number(42));
    entry.TradeDate = static_cast<int32_t>(tags_.number(21));
    entry.ExchAlarm = cut(tags_.text(167), 15);
    entry.ExchName = cut(tags_.text(110), 23);
    entry.ExtraType = cut(tags_.text(109), 7);
    // The placeholder is part of the row's key, so messages without an extra type keep meeting the
    // same row.
    if (entry.ExtraType.empty()) entry.ExtraType = "-";
    if (!tags_.binaryText().empty() || tags_.binaryLength() > 0) {
        // Tells a message that is present from none at all; fireExchInfo adds a status word just
        // in the latter case.
        entry.hasMessage = true;
        entry.ExchMessage.assign(tags_.binaryText());
    }
    entry.ExchTime = cut(tags_.text(194), 51);

    auto& states = replies_.exchStates;
    int found = -1;
    for (int i = static_cast<int>(states.size()) - 1; i >= 0; --i) {
        const ExchStateEntry& old = states[static_cast<std::size_t>(i)];
        if (old.mExch == entry.mExch && old.Kind == entry.Kind && old.ExtraType == entry.ExtraType) {
            found = i;
            break;
        }
    }
    // The exchange sits in the low half and the high half is all ones: exchange 2 gives
    // 0xFFFF0002.
    const uint32_t reload = entry.mExch | 0xFFFF0000u;
    if (found >= 0) {
        // A known row reloads symbols on the change into state 1, not on repeats of it; a new row
        // reloads whatever its state. The old row must be read before it is overwritten.
        const bool opened = entry.ExchState == 1 && states[static_cast<std::size_t>(found)].ExchState != 1;
        if (opened && revSymData && reloadsSymbols(entry)) querySymbolTable(reload);
        states[static_cast<std::size_t>(found)] = std::move(entry);
    } else {
        if (revSymData && reloadsSymbols(entry)) querySymbolTable(reload);
        states.push_back(std::move(entry));
        found = static_cast<int>(states.size()) - 1;
    }
    // The first non-zero trade date stays; later messages do not move it.
    if (replies_.firstTradeDate == 0) replies_.firstTradeDate = static_cast<int>(tags_.number(21));
    // An index is kept rather than a pointer, because push_back may move the rows.
    replies_.lastExchState = found;
    return kIncomplete;
}

void OrderClient::fireExchInfo(const ExchStateEntry& e) {
    if (!callbacks.exchInfo) return;
    char head[512];
    // A zero TranType is printed as a space: a NUL written by %c would end the text there when it
    // is copied into the string.
    std::snprintf(head, sizeof head,
                  "mExch@%d;sExch@%d;TranType@%c;ExchState@%d;TradeDate@%d;ExchAlarm@%s;ExchName@%s;ExtraType@%s;"
                  "ExchTime@%s;",
                  e.mExch, 65535, e.TranType ? e.TranType : ' ', e.ExchState, e.TradeDate, e.ExchAlarm.c_str(),
                  e.ExchName.c_str(), e.ExtraType.c_str(), e.ExchTime.c_str());
    std::string text = head;
    // The message is appended outside the 512-byte buffer and so is not cut. It takes precedence
    // over the status word; states other than 1, 3 and 9 add nothing.
    if (e.hasMessage) text += "ExchMessage@" + e.ExchMessage + ";";
    else if (e.ExchState == 1) text += statusWord(20);
    else if (e.ExchState == 3) text += statusWord(21);
    else if (e.ExchState == 9) text += statusWord(22);
    callbacks.exchInfo(text.c_str());
}

// Searches newest first, in two passes. Kinds 7 and 8 first look for a row of the commodity
// itself; failing that, and for other kinds, the exchange's "ALL" row answers, or null.
const ExchStateEntry* OrderClient::findExchState(int kind, int exchange, std::string_view commodity) const {
    const auto& states = replies_.exchStates;
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if (it->Kind != kind || it->mExch != exchange) continue;
        if ((kind == 7 || kind == 8) && it->ExtraType == commodity) return &*it;
    }
    for (auto it = states.rbegin(); it != states.rend(); ++it)
        if (it->Kind == kind && it->mExch == exchange && it->ExtraType == "ALL") return &*it;
    return nullptr;
}

std::string OrderClient::commodityCode(const OrderRecord& m) {
    const auto mExch = static_cast<uint16_t>(m.mExch);
    const auto sExch = static_cast<uint16_t>(m.sExch);
    // With the library's own tables on, the host's getter is not asked, even when no row is found.
    if (revSymData) {
        const SymbolRow* row = reference_.findSymbolRowOrAny(mExch, sExch, m.Symbol);
        return row ? std::string(fieldText(row->rec.Product)) : std::string();
    }
    if (!getters.comn) return " ";
    const char* answer = getters.comn(mExch, sExch, m.Symbol);
    return answer ? answer : "";
}

std::string OrderClient::commodityCode(const OrderEntry& e) {
    // Uses the row already linked to the entry and so saves a lookup; without one the main record
    // is searched.
    if (revSymData && e.SymbolRef) return std::string(fieldText(e.SymbolRef->rec.Product));
    return commodityCode(e.Main);
}

// Picks the state kind from the order's TranType; a letter not listed leaves kind 0.
const ExchStateEntry* OrderClient::orderExchState(const OrderEntry& e) {
    const OrderRecord& m = e.Main;
    int kind = 0;
    switch (m.TranType) {
    case 'C': kind = 1; break;
    case 'D': kind = 3; break;
    case 'E': kind = 10; break;
    case 'F': kind = 2; break;
    case 'O': kind = 8; break;
    case 'S': kind = 16; break;
    case 'T': kind = 7; break;
    default: break;
    }
    // Sub exchange 4 of exchange 1 overrides the letter, so an order of TranType 'C' there uses
    // kind 10, not 1.
    if (m.mExch == 1 && m.sExch == 4) kind = 10;
    return findExchState(kind, m.mExch, commodityCode(e));
}

char OrderClient::validFlag(const OrderEntry& e) {
    // The server's own flag decides without the exchange state (looked up by commodity code).
    if (e.Main.valid == 'N' || e.Main.valid == 'Y') return e.Main.valid;
    return OrderBook::validFlag(e, orderExchState(e));
}

void OrderClient::fireActive(int code, int a, int b, const std::string& text) {
    if (callbacks.active) callbacks.active(code, a, b, text.c_str());
}

int OrderClient::onRiskData() {
    std::string json = jsonNotice({{"Risk", tags_.text(262)},
                                   {"Symbol", tags_.text(13)},
                                   {"UType", tags_.text(191)},
                                   {"Unit", tags_.text(189)},
                                   {"mExch", tags_.text(51)},
                                   {"sExch", tags_.text(52)}});
    // The host is called before the text is moved into the list, which leaves json without a
    // usable value.
    fireActive(520, 0, 0, json);
    riskTexts_.push_back(std::move(json));
    return kIncomplete;
}

int OrderClient::onBranchData() {
    // A message without tag 69 adds no branch and fires no event.
    if (!tags_.has(69)) return kIncomplete;
    std::string json = jsonNotice({{"Bhno", tags_.text(4)},
                                   {"CompId", tags_.text(69)},
                                   {"Enabled", tags_.text(67)},
                                   {"IBName", tags_.text(61)},
                                   {"LType", tags_.text(48)},
                                   {"Seq", tags_.text(90)}});
    branchTexts_.push_back(json);
    fireActive(532, 0, 0, json);
    return kIncomplete;
}

// emesg is sent empty, not left out, when the message has no tag 26.
void OrderClient::fireEntrustNotice() {
    fireActive(531, 0, 0,
               jsonNotice({{"bhno", tags_.text(4)},
                           {"cseq", tags_.text(5)},
                           {"emesg", std::string(tags_.has(26) ? tags_.binaryText() : std::string_view())},
                           {"ordsn", tags_.text(195)}}));
}

// The entrust notice; the order book's part of the reply follows it there.
int OrderClient::onEntrustNotice() {
    fireEntrustNotice();
    return mergeEntrustError();
}

int OrderClient::onServerData() {
    if (tags_.has(26)) fireActive(528, 0, 0, std::string(tags_.binaryText()));
    return kIncomplete;
}

// kTextForHost makes dispatch store the message and pass it on with code 1. Subtype 1 needs tag
// 261 above zero for that; if its text is empty, dispatch still sends nothing.
int OrderClient::onNotice() {
    if (currentSubtype_ == 1) return tags_.number(261) > 0 ? kTextForHost : kIncomplete;
    return tags_.binaryText().empty() ? kIncomplete : kTextForHost;
}

// Ends the message in dispatch, without the afterMessage step that kIncomplete would bring.
int OrderClient::onHandledOnly() { return kHandled; }

} // namespace brokel
