// Order and deal replies merged into the order book: order reports (1-1, 1-3, 12-3), deals
// (1-2, 1-4), detail rows (1-5, 1-6, 1-19 to 1-21, 2-19 to 2-21), the account-kind answer (1-9),
// held orders (8-10) and condition orders (12-1, 12-2).
#include "brokel/order_client.h"

#include <algorithm>
#include <cstring>

namespace brokel {

namespace {

// The message of a refused reservation change, in the server's encoding.
constexpr std::string_view kReservationChangeError = "\xee\x41\xbc\x73\xb8\xc4\x86\xce\xe5\x65\xd5\x60\xa3\xa1";

// Character 7 of a spread code (the leg type) is not a blank; an empty code counts as not blank.
bool legTypeSet(const OrderRecord& r) { return fieldLength(r.SpreadCode) < 7 || r.SpreadCode[6] != ' '; }

// Copies the whole array, terminator and trailing bytes included, when the source holds text; an
// empty source leaves the field as it was. Both arrays must have the same size, since N is deduced
// from each.
template <std::size_t N>
void takeText(char (&field)[N], const char (&from)[N]) {
    if (from[0]) std::memcpy(field, from, N);
}

// The reverse preference to takeText: text already in the field wins, and the source is used just
// for a blank. onDeal completes a deal from its order this way, so what the deal itself says is
// kept.
template <std::size_t N>
void fillText(char (&field)[N], const char (&from)[N]) {
    if (!field[0]) std::memcpy(field, from, N);
}

// Plain assignment would also overwrite the link back to the entry with whatever the source holds,
// so the target's own Owner is saved and put back.
void replaceKeepingOwner(OrderRecord& target, const OrderRecord& source) {
    OrderEntry* owner = target.Owner;
    target = source;
    target.Owner = owner;
}

} // namespace

// Run by each merge right after parsing. It has a side effect besides its answer: it marks the
// account for the position query that afterOrderMessage may start. The marking comes before the
// symbol test, so a reply refused for an empty or single-blank symbol can still set the flag.
bool OrderClient::checkOrderReply(const OrderRecord& r) {
    if (LoginAccount* account = accountBook_.find(r.lType, fieldView(r.BranchNo), fieldView(r.Account)))
        if (r.Status == 'Y' || currentSubtype_ == 2 || currentSubtype_ == 5 || currentSubtype_ == 21)
            account->PosQueryFlag = 1;
    return r.Symbol[0] != '\0' && std::strcmp(r.Symbol, " ") != 0;
}

// Asks the host's callback for the symbol's decimals, and falls back to 2 when the host has set
// none.
int OrderClient::priceDecimals(const OrderRecord& r) const {
    if (!getters.dp) return 2;
    return getters.dp(static_cast<uint16_t>(r.mExch), static_cast<uint16_t>(r.sExch), r.Symbol);
}

int OrderClient::onOrderReport() { return mergeOrderReport(false); }
int OrderClient::onConditionReport() { return mergeOrderReport(true); }

// Finds the report's entry or makes one, updates its Main record, then stores the report as an
// error row (status E) or an action row. R is adjusted on the way, because it is also what ends up
// in the row, in the single-reply text and in Main's final Cdi and Status.
int OrderClient::mergeOrderReport(bool condition) {
    const int cls = currentClass_;
    const int sub = currentSubtype_;
    // A positive tag 261 gives the length of a message, which mergeEntrustError cuts to size. An
    // ordinary report carrying one goes to the host as text and does not touch the book; a
    // condition report is merged all the same.
    if (!condition && tags_.number(261) > 0) return kTextForHost;
    OrderRecord R = parseOrderRecord(tags_);
    if (!checkOrderReply(R)) return kNothingFurther;
    if (!R.hasMsg) R.setMsg("-");

    // A refused change of a reservation leaves the book alone.
    if (R.Cdi == 'C' && (R.Status == 'E' || R.Status == 'M') && !present(R.OrderSheet) && R.Tag23 == 0) {
        // Subtype 1 alone passes the refusal on to the host; for the others it ends here.
        if (sub != 1) return kHandled;
        // The server's own message is preferred, and the built-in one fills in when it sent none.
        if (tags_.binaryText().empty()) tags_.setBinaryText(kReservationChangeError);
        return kTextForHost;
    }

    // Filled by findOrder and handed to addOrderEntry when nothing is found, so R's identifying
    // fields must not change in between. The condition look-up does not fill them, hence the null
    // pointer passed in that case.
    OrderBook::IdentityKeys keys; // R's, as the look-up worked them out
    OrderEntry* E = condition ? orderBook_.findConditionOrder(R) : orderBook_.findOrder(R, keys);
    OrderRecord* affected = nullptr;
    bool added = false;
    if (E) {
        OrderRecord& M = E->Main;
        if (condition && std::strcmp(M.KeyNo, "!!") == 0) {
            replaceKeepingOwner(M, R);
            resolveEntryRefs(*E);
        }
        if (std::strcmp(M.KeyNo, "--") == 0) {
            if (M.mqty != 0) R.mqty = M.mqty;
            replaceKeepingOwner(M, R);
        }
        // Worked out before the block below can change M.Status. When it holds, that block is
        // skipped and the report still supplies price, order type and quantity further down.
        const bool acceptedNew = M.Status == 'Y' && R.Cdi == 'I';
        if (!acceptedNew && (validKey(R.KeyNo) || present(R.OrderSheet) || R.Status == 'E' || R.Status == 'T')) {
            // An entry whose new order failed ignores every status here except the acceptance of a
            // new order. Otherwise the status is taken while nothing has dealt and no cancel was
            // accepted; once there is an accepted row, the report must also bring an order sheet
            // or Tag23. This choice holds for the log and the single-reply text; after them Main
            // takes R's Cdi and Status.
            const bool failedNew = M.Cdi == 'I' && (M.Status == 'E' || M.Status == 'T');
            if (failedNew) {
                if (R.Cdi == 'I' && R.Status == 'Y') M.Status = 'Y';
            } else if (M.mqty == 0 && !(M.Cdi == 'D' && M.Status == 'Y') &&
                       (E->AcceptedRow < 0 || present(R.OrderSheet) || R.Tag23 != 0)) {
                M.Cdi = R.Cdi;
                M.Status = R.Status;
            }
            M.btime = R.btime;
            // Zero means the report did not bring the value, so the known one stays. The same
            // holds for the three fields that follow.
            if (R.bdate) M.bdate = R.bdate;
            if (R.Tag23) M.Tag23 = R.Tag23;
            if (R.ktime) M.ktime = R.ktime;
            if (R.kdate) M.kdate = R.kdate;
            takeText(M.SpreadCode, R.SpreadCode);
            if (present(R.OrderSheet)) copyField(M.OrderSheet, R.OrderSheet);
            if (present(R.Tag281)) copyField(M.Tag281, R.Tag281);
        }
        if (R.Cdi == 'C' && !acceptedNew) {
            if (R.chgprc == 'Y' && (R.Status == 'Y' || R.Status == 'X')) {
                // A market price has no figure, so " 0" is written to R as well as to M: R is
                // copied into the action row later, and the two would otherwise differ.
                if (std::strcmp(R.Prcml, "MKT") == 0) {
                    copyField(R.Price, " 0");
                    copyField(M.Prcml, "MKT");
                    copyField(M.Price, " 0");
                } else if (R.Price[0]) {
                    takeText(M.Prcml, R.Prcml);
                    copyField(M.Price, R.Price);
                }
                takeText(M.Fordt, R.Fordt);
            }
        } else if (R.Cdi == 'I' || acceptedNew) {
            takeText(M.Price, R.Price);
            takeText(M.Prcml, R.Prcml);
            takeText(M.Fordt, R.Fordt);
            takeText(M.SpreadCode, R.SpreadCode);
            M.tqty = R.tqty;
        }
        M.chgprc = R.chgprc;
        M.lqty = R.lqty;
        // The key is filled in once; a valid one is not replaced by a later report.
        if (!validKey(M.KeyNo) && validKey(R.KeyNo)) copyField(M.KeyNo, R.KeyNo);
        takeText(M.Agent, R.Agent);
        takeText(M.scoden, R.scoden);
        if (R.Tag166) M.Tag166 = R.Tag166;
        if (R.CondSerial) M.CondSerial = R.CondSerial;
        if (R.valid) M.valid = R.valid;
        if (R.DayTrade) M.DayTrade = R.DayTrade;

        if (R.Status == 'E') {
            int row = OrderBook::findErrorRow(*E, R);
            if (row < 0) {
                E->Errors.push_back(R);
                row = static_cast<int>(E->Errors.size()) - 1;
            }
            // For a row already known this is the message it held before, since R is written over
            // the row further down. Main and the matching action row both receive it.
            const std::string message = E->Errors[static_cast<std::size_t>(row)].Msg;
            M.setMsg(message);
            if (R.Cdi == 'I' || R.Cdi == 'C') {
                const int action = OrderBook::findActionRow(*E, R);
                if (action >= 0) {
                    OrderRecord& a = E->Actions[static_cast<std::size_t>(action)];
                    a.Status = 'E';
                    a.setMsg(message);
                    // Once the action row carries the failure, the error row is stored without
                    // these two, as R is copied into it below.
                    R.Tag23 = 0;
                    R.OrderSheet[0] = '\0';
                }
            }
            affected = &E->Errors[static_cast<std::size_t>(row)];
        } else {
            int row = OrderBook::findActionRow(*E, R);
            const bool newRow = row < 0;
            if (newRow) {
                E->Actions.push_back(R);
                row = static_cast<int>(E->Actions.size()) - 1;
            }
            OrderRecord& a = E->Actions[static_cast<std::size_t>(row)];
            if (R.Cdi == 'C' && (R.Status == 'W' || R.Status == 'X') && E->PendingRow >= 0) {
                OrderRecord& pending = E->Actions[static_cast<std::size_t>(E->PendingRow)];
                // A price change rewrites the pending row's texts, which is harmless to repeat. A
                // quantity change is added, so it counts just when its own row is new: a ChgQty of
                // 2 reported twice adds 2, not 4.
                if (R.chgprc == 'Y') {
                    takeText(pending.Price, R.Price);
                    takeText(pending.Prcml, R.Prcml);
                    takeText(pending.Fordt, R.Fordt);
                    takeText(pending.SpreadCode, R.SpreadCode);
                } else if (newRow) {
                    pending.ChgQty += R.ChgQty;
                }
            } else if (R.Cdi == 'I' && R.Status == 'I') {
                if (!newRow) {
                    // From here on R stands for the stored row, so the write-back, Main and the
                    // texts all use the older data, with the status set to I.
                    R = a; // the older row wins
                    R.Status = 'I';
                }
            } else if (R.Cdi == 'I' && (R.Status == 'W' || R.Status == 'X')) {
                E->PendingRow = row;
            } else if (R.Cdi == 'I' && R.Status == 'Y') {
                // An acceptance that carries ChgQty states the accepted quantity there: with tqty
                // 8 and ChgQty 5, R and M both end with tqty 5 and ChgQty 0.
                if (R.ChgQty != 0) {
                    R.tqty = R.ChgQty;
                    R.ChgQty = 0;
                }
                E->AcceptedRow = row;
                M.tqty = R.tqty;
                M.ChgQty = 0;
                E->Actions.back().ChgQty = 0;
            }
            affected = &a;
        }
        const int32_t lastChg = affected == &E->Actions.back() ? affected->ChgQty : 0;
        // Needed for a freshly added row too: it was copied from R before the adjustments above,
        // such as ChgQty moved into tqty or the cleared order sheet.
        replaceKeepingOwner(*affected, R);
        if (R.Cdi == 'I' && R.Status == 'Y' && affected == &E->Actions.back()) affected->ChgQty = lastChg;
    } else {
        E = &addOrderEntry(R, condition ? nullptr : &keys); // R is as it was looked up
        added = true;
        OrderRecord& M = E->Main;
        if (R.TranType == 'T') M.Tag100 = 'F';
        if (R.TranType == 'O') M.Tag100 = 'O';
        if (R.Status == 'E' || R.Status == 'M') {
            E->Errors.push_back(R);
            M.OrigQty = R.tqty;
            affected = &E->Errors.back();
        } else if (R.Cdi == 'I') {
            E->Actions.push_back(R);
            OrderRecord& copy = E->Actions.back();
            if (R.Status == 'W' || R.Status == 'X') {
                M.OrigQty = R.tqty;
                // The row just pushed is the first of a new entry, hence index 0. AcceptedRow
                // below relies on the same.
                E->PendingRow = 0;
            } else if (R.Status == 'Y') {
                // As for a known order, but the quantity first asked for is kept: tqty 10 with
                // ChgQty 6 gives OrigQty 10, and tqty 6 in both the row and Main.
                if (copy.ChgQty != 0) {
                    M.OrigQty = copy.tqty;
                    copy.tqty = copy.ChgQty;
                    copy.ChgQty = 0;
                }
                E->AcceptedRow = 0;
                M.tqty = copy.tqty;
                M.ChgQty = 0;
                copy.ChgQty = 0;
            }
            affected = &copy;
        } else {
            // A change or cancel of an order not in the book gets no row of its own; Main alone
            // records it.
            affected = &M;
        }
    }
    // The entry's exchange codes win over the reply's, in R and in the stored row alike. The row
    // pointer must not be used after this step, because callbacks below may add rows and move the
    // vector.
    R.mExch = E->Main.mExch;
    R.sExch = E->Main.sExch;
    affected->mExch = E->Main.mExch;
    affected->sExch = E->Main.sExch;

    if (sub == 1 && !condition) {
        // R itself is the single-reply record of the report's text (it is not read afterwards
        // but for its action and status).
        orderBook_.logReport(E, cls, sub);
        R.Owner = E;
        if (!R.Price[0]) copyField(R.Price, E->Main.Price);
        // Subtype 1 is told to the host twice: first as a single record, then as the whole entry
        // at the end. No entry is passed here, so this call cannot start a position query.
        afterOrderMessage(1, 101, nullptr, &R);
    }
    // Must come before the last afterOrderMessage, which tests Main.Status to decide on a position
    // query.
    E->Main.Cdi = R.Cdi;
    E->Main.Status = R.Status;
    // A new entry was listed under its keys when it was made, and none of them changed since.
    if (!added) orderBook_.touch(*E);
    afterOrderMessage(cls, sub, E, nullptr);
    return kHandled;
}

// Stores the deal as a deal row, or as a cancel row when it dealt nothing, then brings Main's
// quantities, times and prices up to date. D is completed along the way because it also serves as
// the single-reply record.
int OrderClient::onDeal() {
    const int cls = currentClass_;
    const int sub = currentSubtype_;
    OrderRecord D = parseOrderRecord(tags_);
    if (!checkOrderReply(D)) return kNothingFurther;
    OrderEntry* E = orderBook_.findOrder(D);
    const bool found = E != nullptr;
    if (!E) {
        // The deal came before its order. A copy of it stands in under the key "--" until
        // mergeOrderReport replaces it with the real one.
        OrderRecord placeholder = D;
        placeholder.Tag7 = 1;
        copyField(placeholder.KeyNo, "--");
        E = &addOrderEntry(placeholder);
    }
    OrderRecord& M = E->Main;
    bool replaced = false;
    enum { kDealRow, kActionRow } affectedList = kDealRow;
    // The average deal price, worked out once: the deal rows do not change once this deal's
    // row is in (a new row is a copy of D, so it has D's symbol and decimals).
    std::string average;
    bool averaged = false;
    const auto averagePrice = [&]() -> const std::string& {
        if (!averaged) average = OrderBook::averageDealPrice(*E, priceDecimals(D));
        averaged = true;
        return average;
    };
    std::size_t affectedIndex = 0;

    // An empty spread code counts as set, so a zero quantity reaches the cancel branch just when
    // D.TranType is T or the order's seventh code character is blank.
    if (D.mqty != 0 || (legTypeSet(M) && D.TranType != 'T')) {
        const int row = OrderBook::findDealRow(*E, D);
        if (row >= 0) {
            replaceKeepingOwner(E->Deals[static_cast<std::size_t>(row)], D);
            // The same deal received again refreshes its row; this flag keeps its quantity from
            // being added to Main a second time.
            replaced = true;
            affectedIndex = static_cast<std::size_t>(row);
        } else {
            E->Deals.push_back(D); // the new row, completed in place from the order
            affectedIndex = E->Deals.size() - 1;
            OrderRecord& deal = E->Deals.back();
            fillText(deal.Fordt, M.Fordt);
            fillText(deal.KeyNo, M.KeyNo);
            fillText(deal.Prcml, M.Prcml);
            fillText(deal.Agent, M.Agent);
            fillText(deal.scoden, M.scoden);
            fillText(deal.SpreadCode, M.SpreadCode);
            if (!deal.DayTrade) deal.DayTrade = M.DayTrade;
            // Zero counts as missing: each such number is taken from the order, and any value the
            // deal brought stays.
            for (auto [field, from] : {std::pair{&deal.kdate, M.kdate}, {&deal.ktime, M.ktime}, {&deal.bdate, M.bdate},
                                       {&deal.btime, M.btime}, {&deal.Tag23, M.Tag23}})
                if (!*field) *field = from;
            deal.tqty = M.tqty;
            if (immediateOrder(deal.Fordt)) {
                // An immediate order's unfilled rest is cancelled.
                const int action = OrderBook::findActionRow(*E, D);
                if (action >= 0) {
                    // M.mqty does not include this deal yet, so both are subtracted: an order of
                    // 10 with 4 dealt earlier and 3 now has 10 - 3 - 4 = 3 left to cancel.
                    E->Actions[static_cast<std::size_t>(action)].ChgQty = deal.tqty - deal.mqty - M.mqty;
                } else {
                    OrderRecord cancel = D;
                    cancel.ChgQty = deal.tqty - deal.mqty;
                    cancel.Cdi = 'D';
                    cancel.Status = 'Y';
                    copyField(cancel.Fordt, deal.Fordt);
                    E->Actions.push_back(cancel);
                }
            }
            M.Amount70 += D.Amount70;
            M.Amount71 += D.Amount71;
            M.tmno = D.tmno;
            if (!D.aprice[0]) copyField(E->Deals.back().aprice, averagePrice());
        }
        M.Cdi = 'I';
    } else {
        // A deal of nothing: the rest of the order was cancelled.
        D.tqty = D.ChgQty = OrderBook::remainingQty(*E);
        D.Status = 'Y';
        D.Cdi = 'D';
        fillText(D.Fordt, M.Fordt);
        const int action = OrderBook::findActionRow(*E, D);
        if (action >= 0) {
            replaceKeepingOwner(E->Actions[static_cast<std::size_t>(action)], D);
            affectedIndex = static_cast<std::size_t>(action);
        } else {
            E->Actions.push_back(D);
            affectedIndex = E->Actions.size() - 1;
        }
        affectedList = kActionRow;
        M.Cdi = 'D';
    }

    if (found && !replaced) {
        if (std::strcmp(M.Symbol, D.Symbol) == 0) {
            M.sqty = D.mqty;
            M.mqty += D.mqty;
        } else if (M.TranType == 'T' && twoLegged(M)) {
            // The deal's symbol differs from the order's, so it belongs to one leg: tmno 1 counts
            // in mqty, any other number in LegQty.
            M.sqty = D.mqty;
            (M.tmno == 1 ? M.mqty : M.LegQty) += D.mqty;
        }
    }
    M.Status = 'Y';
    M.ttime = D.ttime;
    M.Value81 = D.Value81;
    M.Value82 = D.Value82;
    takeText(M.SpreadCode, D.SpreadCode);
    // Of the order's keys, a deal can bring only a held number or an order sheet.
    const bool keysChange = (D.Tag166 && D.Tag166 != M.Tag166) ||
                            (present(D.OrderSheet) && std::strcmp(M.OrderSheet, D.OrderSheet) != 0);
    // keysChange compares with the old values, so these copies must stay after it.
    if (D.Tag166) M.Tag166 = D.Tag166;
    if (present(D.OrderSheet)) copyField(M.OrderSheet, D.OrderSheet);
    if (present(D.Tag281)) copyField(M.Tag281, D.Tag281);

    if (!immediateOrder(M.Fordt)) {
        if (D.valid) M.valid = D.valid;
    } else {
        // A leg reported with nothing dealt cancels what the immediate order has left: tqty 10
        // with mqty 4 records a cancel of 6.
        if (legTypeSet(M) && D.mqty == 0) {
            OrderRecord cancel = D;
            cancel.Status = 'Y';
            cancel.tqty = cancel.ChgQty = M.tqty - M.mqty;
            cancel.Cdi = 'D';
            fillText(cancel.Fordt, M.Fordt);
            const int action = OrderBook::findActionRow(*E, cancel);
            if (action >= 0) replaceKeepingOwner(E->Actions[static_cast<std::size_t>(action)], cancel);
            else E->Actions.push_back(cancel);
        }
        M.valid = 0;
    }
    if (D.tmno < 2 && !D.aprice[0]) {
        copyField(D.aprice, averagePrice());
        copyField(M.aprice, D.aprice);
    }
    // The entry is listed under its new keys before the callbacks below run, as they may lead to
    // another look-up.
    if (keysChange) orderBook_.touch(*E);
    // The row was remembered by index because the cancel rows pushed above can move the vector's
    // contents.
    OrderRecord& affected = affectedList == kDealRow && !E->Deals.empty() ? E->Deals[affectedIndex] : E->Actions[affectedIndex];
    affected.mExch = M.mExch;
    affected.sExch = M.sExch;

    if (sub == 2) {
        orderBook_.logReport(E, cls, sub);
        D.Owner = E; // D is the single-reply record of the deal's text
        afterOrderMessage(1, 102, nullptr, &D);
    }
    afterOrderMessage(cls, sub, E, nullptr);
    return kHandled;
}

int OrderClient::onDetailReplace() { return mergeDetailRow(false); }
int OrderClient::onDetailDealRow() { return mergeDetailRow(true); }

// With dealRow false the reply replaces Main whole; with it true, the reply adds a deal row. An
// order not in the book gets a new entry either way, and then Main is the affected record.
int OrderClient::mergeDetailRow(bool dealRow) {
    const int cls = currentClass_;
    const int sub = currentSubtype_;
    OrderRecord R = parseOrderRecord(tags_);
    if (!checkOrderReply(R)) return kNothingFurther;
    OrderEntry* E = orderBook_.findOrder(R);
    OrderRecord* affected = nullptr;
    if (E && !dealRow) {
        // The replacement would wipe a known value when the reply brings none.
        if (!R.valid) R.valid = E->Main.valid;
        replaceKeepingOwner(E->Main, R);
        affected = &E->Main;
    } else if (E) {
        // A deal row already present is left as it is; Main still takes the price, number and time
        // of this reply.
        int row = OrderBook::findDealRow(*E, R);
        if (row < 0) {
            E->Deals.push_back(R);
            row = static_cast<int>(E->Deals.size()) - 1;
        }
        affected = &E->Deals[static_cast<std::size_t>(row)];
        copyField(E->Main.aprice, R.aprice);
        copyField(E->Main.tseno, R.tseno);
        E->Main.ttime = R.ttime;
        if (R.valid) E->Main.valid = R.valid;
    } else {
        E = &addOrderEntry(R);
        if (R.Status == 'E' || R.Status == 'M') E->Errors.push_back(R);
        affected = &E->Main;
    }
    if (!E->Main.valid) E->Main.valid = 'N';
    orderBook_.touch(*E);

    // These two subtypes report the entry as a whole and need no single-record text; subtype 5 is
    // also logged.
    if (cls == 1 && (sub == 5 || sub == 6)) {
        if (sub == 5) orderBook_.logReport(E, cls, sub);
        afterOrderMessage(cls, sub, E, nullptr);
        return kHandled;
    }
    orderBook_.logReport(E, cls, sub);
    // The affected row as it is now: a reply taken inside a callback may change or move the row.
    OrderRecord copy = *affected;
    // The copy may come from a row, so it is tied to the entry explicitly before it goes to the
    // host.
    copy.Owner = E;
    // The order of the calls is what the host sees: 1-19 sends the single record first, 1-20 the
    // entry first. Of these, just the 1-20 call with the entry can make afterOrderMessage query
    // positions.
    if (cls == 2) {
        if (sub == 20) afterOrderMessage(2, 20, E, nullptr);
        else afterOrderMessage(2, sub, nullptr, &copy);
    } else if (sub == 19) {
        afterOrderMessage(1, 101, nullptr, &copy);
        afterOrderMessage(1, 19, nullptr, &copy);
    } else if (sub == 20) {
        afterOrderMessage(1, 20, E, nullptr);
        afterOrderMessage(1, 101, nullptr, &copy);
    } else if (sub == 21) {
        afterOrderMessage(1, 102, nullptr, &copy);
    }
    return kHandled;
}

// Leaves the order book alone and passes the account kind, F or T, to the host. The text lives on
// the stack, so it is valid just while the callback runs.
int OrderClient::onAccountKind() {
    const OrderRecord r = parseOrderRecord(tags_);
    if ((r.lType == 'F' || r.lType == 'T') && callbacks.active) {
        const char text[2] = {r.lType, '\0'};
        callbacks.active(521, 0, 0, text);
    }
    return kNothingFurther;
}

int OrderClient::onHeldOrder() {
    if (tags_.number(196) == 1 && tags_.text(8)[0] == 'H' && tags_.number(166) != 0 && *tags_.text(195)) {
        // The serial is cut to 23 characters, as in mergeEntrustError, so both search with the
        // same form of it.
        if (OrderEntry* e = orderBook_.findBySerial(std::string(tags_.text(195)).substr(0, 23).c_str())) {
            e->Main.Tag166 = static_cast<int32_t>(tags_.number(166));
            copyField(e->Main.Agent, tags_.text(8));
            // The held number is one of the entry's keys, so the entry must be listed again after
            // it changes.
            orderBook_.touch(*e);
        }
    }
    return kHandled;
}

// Attaches an error message to the order whose serial it names. Without a positive length the
// reply is incomplete; without a matching order the message goes to the host as text.
int OrderClient::mergeEntrustError() {
    if (tags_.number(261) <= 0) return kIncomplete;
    const std::string serial = std::string(tags_.text(195)).substr(0, 23);
    OrderEntry* e = serial.empty() ? nullptr : orderBook_.findBySerial(serial.c_str());
    if (!e) return kTextForHost;
    // Exactly the stated length of the message.
    const std::string_view binary = tags_.binaryText();
    // The stated length is capped by what arrived: 40 stated with 25 bytes present yields 25. The
    // test at the top keeps the cast from seeing a negative number.
    const std::string message(binary.substr(0, std::min<std::size_t>(binary.size(), static_cast<std::size_t>(tags_.number(261)))));
    OrderRecord& m = e->Main;
    OrderRecord error;
    // In status H the order itself fails, along with its first action row in that status, and the
    // error row is a full copy taken after the change. In any other status the order keeps its
    // state, and the error row gets just the fields that identify it.
    if (m.Status == 'H') {
        m.Status = 'E';
        for (auto& row : e->Actions)
            if (row.Status == 'H') {
                row.Status = 'E';
                row.setMsg(message);
                break;
            }
        error = m;
    } else {
        copyField(error.BranchNo, m.BranchNo);
        copyField(error.Account, m.Account);
        error.lType = m.lType;
        copyField(error.KeyNo, m.KeyNo);
        copyField(error.Symbol, m.Symbol);
        error.oType = m.oType;
        error.mExch = m.mExch;
        error.sExch = m.sExch;
        error.TranType = m.TranType;
        copyField(error.OrderSerialCopy, m.OrderSerialCopy);
        error.Status = 'E';
    }
    error.setMsg(message);
    error.Owner = e;
    e->Errors.push_back(error);
    m.setMsg(message);
    orderBook_.logReport(e, currentClass_, currentSubtype_);
    return kHandled;
}

int OrderClient::onConditionStatus() {
    const auto date = static_cast<int32_t>(tags_.number(19));
    const auto serial = static_cast<int32_t>(tags_.number(205));
    ConditionRow* row = orderBook_.findCondition(date, serial);
    const bool added = !row;
    if (!row) row = &orderBook_.addCondition(date, serial);
    row->Tag209 = static_cast<int32_t>(tags_.number(209));
    copyField(row->Message, tags_.binaryText());
    copyField(row->Tag213, tags_.text(213));
    if (added) {
        OrderRecord m;
        copyField(m.KeyNo, "!!");
        copyField(m.BranchNo, tags_.text(4));
        copyField(m.Account, tags_.text(5));
        m.lType = tags_.text(48)[0];
        m.kdate = date;
        m.CondSerial = serial;
        m.Status = 'C';
        m.TranType = 'T';
        OrderEntry& e = addOrderEntry(m);
        // The entry keeps a pointer to the row, so the row must stay at its address for as long as
        // the entry refers to it.
        e.CondRef = row;
    }
    return kIncomplete;
}

// Updates a known condition row; an unknown date and serial are ignored and no row is made.
int OrderClient::onConditionUpdate() {
    if (ConditionRow* row = orderBook_.findCondition(static_cast<int32_t>(tags_.number(19)),
                                                     static_cast<int32_t>(tags_.number(205)))) {
        row->Tag206 = static_cast<int32_t>(tags_.number(206));
        copyField(row->Tag202, tags_.text(202));
        copyField(row->Tag204, tags_.text(204));
        copyField(row->Tag203, tags_.text(203));
    }
    return kIncomplete;
}

// Starts a position query when an accepted order or deal calls for one, then fires the texts in
// every case. Calls that pass a null entry skip the query, so a report told to the host twice asks
// once.
void OrderClient::afterOrderMessage(int cls, int sub, OrderEntry* entry, OrderRecord* copy) {
    if (cls == 1 && entry && entry->Main.Status == 'Y') {
        const OrderRecord& m = entry->Main;
        LoginAccount* account = accountBook_.find(m.lType, fieldView(m.BranchNo), fieldView(m.Account));
        const bool orderRequery = (sub == 1 || sub == 20) && account && account->OrderHolders > 0;
        // A deal needs something filled and the flag that checkOrderReply set, besides a holder
        // waiting for deals.
        const bool dealRequery = (sub == 2 || sub == 21) && account && entry->Main.mqty > 0 && account->PosQueryFlag &&
                                 account->DealHolders > 0;
        if (orderRequery || dealRequery) {
            account->Tag67 = 'N';
            queryPositions(*account);
        }
    }
    fireOrderTexts(cls, sub, entry, copy);
}

} // namespace brokel
