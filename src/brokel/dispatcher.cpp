// The reply dispatcher: a handler per message class and subtype, and the after-message step.
#include "brokel/order_client.h"

namespace brokel {

namespace {
// Handler array sizes by message class.
constexpr struct {
    // Index of the class's row in handlers_, so it must stay below the 22 rows made there.
    int cls;
    // Subtypes count from 0, so size 37 admits subtypes up to 36.
    int size;
} kClassSizes[] = {{1, 25}, {2, 37}, {8, 11}, {9, 23}, {12, 10}, {13, 4}, {21, 10}};
} // namespace

// Its slot is filled, so dispatch still records class and subtype, but the result leads to no
// further step.
int OrderClient::onNothing() { return kNothingFurther; }

// Builds the table dispatch looks up by class and subtype. Classes without a size keep an empty
// row, so their messages are dropped.
void OrderClient::fillHandlerTable() {
    handlers_.assign(22, {});
    for (const auto& c : kClassSizes) handlers_[static_cast<std::size_t>(c.cls)].assign(static_cast<std::size_t>(c.size), nullptr);
    const auto set = [this](int cls, std::initializer_list<int> subs, Handler h) {
        // Indexes are unchecked: a new subtype must fit the size given in kClassSizes.
        for (int sub : subs) handlers_[static_cast<std::size_t>(cls)][static_cast<std::size_t>(sub)] = h;
    };
    // Entries that exist and do nothing.
    set(2, {7, 8, 9, 12, 30, 31, 32, 33, 35, 36}, &OrderClient::onNothing);
    set(8, {9}, &OrderClient::onNothing);
    set(9, {7, 8, 12, 15}, &OrderClient::onNothing);
    set(12, {4, 9}, &OrderClient::onNothing);
    set(21, {2, 3, 9}, &OrderClient::onNothing);
    // Session flow.
    set(8, {8}, &OrderClient::onHeartbeat);
    set(9, {1}, &OrderClient::onLoginAccount);
    set(9, {2, 3, 4, 5, 9, 16}, &OrderClient::onAccountMessage);
    // Runs before the sets below, so theirs win where both fill the same slot.
    fillReplyHandlers();
    // Accounts.
    set(2, {1}, &OrderClient::onAccountInfo);
    set(9, {13}, &OrderClient::onSignReset);
    set(9, {14}, &OrderClient::onAuthorizedAccount);
    set(9, {22}, &OrderClient::onAccountNotice);
    // Order and deal books.
    set(1, {1, 3}, &OrderClient::onOrderReport);
    set(1, {2, 4}, &OrderClient::onDeal);
    set(1, {5, 6, 19, 20}, &OrderClient::onDetailReplace);
    set(1, {21}, &OrderClient::onDetailDealRow);
    set(2, {19, 20, 21}, &OrderClient::onDetailReplace);
    set(1, {9}, &OrderClient::onAccountKind);
    set(8, {10}, &OrderClient::onHeldOrder);
    set(12, {1}, &OrderClient::onConditionStatus);
    set(12, {2}, &OrderClient::onConditionUpdate);
    set(12, {3}, &OrderClient::onConditionReport);
    // Positions.
    set(2, {6, 34}, &OrderClient::onPositions);
    set(2, {11}, &OrderClient::onCombinedPosition);
    set(2, {13}, &OrderClient::onPositionDetail);
}

void OrderClient::dispatch(std::string_view body) {
    // Cleared first, so a body that fails to parse or has no handler does not leave the previous
    // message's class and subtype behind.
    currentClass_ = 0;
    currentSubtype_ = 0;
    body_.assign(body);
    if (!tags_.parse(body_.data(), body_.size())) {
        debug(kDebugParse, "******** ParseString Error *******");
        debug(kDebugParse, "ParseString: %s", tags_.error().c_str());
        return;
    }
    const long cls = tags_.number(1);
    const long sub = tags_.number(2);
    if (cls < 0 || static_cast<std::size_t>(cls) >= handlers_.size()) return;
    const auto& row = handlers_[static_cast<std::size_t>(cls)];
    if (sub < 0 || static_cast<std::size_t>(sub) >= row.size() || !row[static_cast<std::size_t>(sub)]) return;
    currentClass_ = static_cast<int>(cls);
    currentSubtype_ = static_cast<int>(sub);
    const int result = (this->*row[static_cast<std::size_t>(sub)])();
    // Complete and incomplete results go on to afterMessage, and kTextForHost stores and passes on
    // a non-empty message. Other results, such as kHandled, end here.
    if (result == kComplete || result == kIncomplete) {
        afterMessage(currentClass_, currentSubtype_, result);
    } else if (result == kTextForHost && !tags_.binaryText().empty()) {
        const int index = handlerTexts_.add(tags_.binaryText(), handlerTexts_.size());
        if (index >= 0 && callbacks.active)
            callbacks.active(1, currentClass_, currentSubtype_, handlerTexts_.at(index).text.c_str());
    }
}

void OrderClient::afterMessage(int cls, int sub, int result) {
    afterReplyMessage(cls, sub, result);
    if (cls == 9 && sub == 1) {
        {
            // The first login row fixes the session's login and later rows leave it. The inner
            // block releases the lock before queries are sent and host callbacks run.
            std::lock_guard lock(loginMutex_);
            if (sessionLogin_.empty()) sessionLogin_ = login_;
        }
        if (result != kComplete) return;
        if (!initialQueriesSent_) {
            // Set before sending, so a further completed login answer does not repeat the queries
            // while the flag stands.
            initialQueriesSent_ = true;
            sendInitialQueries();
        }
        fireAccountEvents();
    }
}

// The close reason is set before the socket closes, so it is already in place when the closing is
// noticed. The session is reset after the connect event.
void OrderClient::applyDisconnectRule() {
    link_->setCloseReason(OrderLink::kCloseDisconnectRule);
    link_->closeSocket();
    fireConnectEvent(-1, "Socket Disconnect.");
    resetSession();
}

} // namespace brokel
