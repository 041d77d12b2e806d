/*
 * Keeps the ladder levels that carry conditional orders and sends an order through the host when
 * the price reaches its level. A level is one price text on one side; index_ maps that pair to a
 * position in levels_, and repaint drops finished levels and rebuilds the map. Placed orders,
 * fills and moves put orders on levels, Evaluate tests them by strategy kind, and sendFired builds
 * the request. Adding a level may reallocate levels_, so indexes or copies are held across such
 * calls. Repaints wait while evaluating_ or holdRepaint_ is set.
 */
#include "ordaxis/strategy/strategy_book.h"

#include "ordaxis/strategy/strategy_rules.h"

#include <algorithm>
#include <cmath>

namespace ordaxis {

namespace {

// QString::asprintf reads a %s argument as UTF-8, so texts become UTF-8 bytes before they are
// formatted. The bytes must outlive the asprintf call, as a named QByteArray or a temporary in the
// same expression does.
QByteArray u8(const std::u16string& s)
{
    return QString::fromStdU16String(s).toUtf8();
}

QByteArray u8(const QString& s)
{
    return s.toUtf8();
}

// Fixed English words for log and message lines; a char other than 'B' counts as the sell side.
const char* sideWord(char side)
{
    return side == 'B' ? "Buy" : "Sell";
}

char opposite(char side)
{
    return side == 'B' ? 'S' : 'B';
}

// 1 means the level lies above the last price, 0 at or below it. With a last price of 100, a level
// at 105 gives 1 and levels at 100 or 95 give 0.
std::int32_t directionFor(double last, double price)
{
    return last < price ? 1 : 0;   // not a number: "<="
}

// Changes only a to z; every other character stays as it is.
std::u16string upper(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return s;
}

std::u16string withoutCommas(std::u16string s)
{
    std::erase(s, u',');
    return s;
}

// The position kind an armed order of a securities fill closes with.
char closingKind(char fillKind)
{
    switch (fillKind) {
    case '1': return '2';
    case '2': return '1';
    default: return '0';
    }
}

} // namespace

QString StrategyBook::fmt(int n) const
{
    return host_.logText(n);
}

// Empty while no commodity is selected and for a code outside the two tables. A code is read by
// market: '0' is text 50 for securities and 21 otherwise, and '9' has a text only outside
// securities.
QString StrategyBook::PositionKindText(char code) const
{
    if (!host_.commoditySelected())
        return {};
    int n = -1;
    if (host_.securities())
        n = code == '0' ? 50 : code == '1' ? 55 : code == '2' ? 56 : code == '7' ? 51 : -1;
    else
        n = code == '0' ? 21 : code == '2' ? 24 : code == '9' ? 23 : -1;
    return n < 0 ? QString() : host_.uiText(n);
}

// Joins one formatted piece per order on the level at this row. The format texts come from the
// host, so the arguments of each asprintf must match its text's placeholders in number, type and
// order; changing one means changing the other. A row outside the ladder, without a price or
// without a level gives an empty string.
QString StrategyBook::LevelTooltip(char side, int row) const
{
    if (row < 0 || row >= rows_.rowCount() || std::isnan(rows_.PriceOfRow(row)))
        return {};
    const std::u16string levelText = priceText(rows_.PriceOfRow(row));
    const auto it = index_.find({levelText, side});
    if (it == index_.end() || std::size_t(it->second) >= levels_.size())
        return {};
    const tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(it->second)];
    const QByteArray levelPrice = u8(levelText);
    const QByteArray sideText = u8(host_.uiText(side == 'B' ? 25 : 26));
    const auto format = [this](int text) { return u8(host_.uiText(text)); };
    QString out;
    for (const StrategyOrder& o : level.Orders) {
        const QByteArray label = u8(o.label), position = u8(PositionKindText(o.positionKind));
        const QByteArray condition = u8(std::u16string(ConditionText(o.direction)));
        const QByteArray price = u8(logPriceText(level, o)), base = u8(o.baseText);
        // A fired order stays on its level with remaining 0, and then its state shows when and at
        // which prices it fired; an open order shows dashes.
        const QByteArray state =
            o.remaining != 0 ? QByteArrayLiteral("--")
                             : u8(QString::asprintf(format(29).constData(), u8(o.fireTime).constData(),
                                                    u8(level.FiredPriceText).constData(),
                                                    u8(level.StampText).constData(),
                                                    u8(level.LevelPriceText).constData()));
        const int remaining = int(o.remaining), stop = int(o.stopTicks), profit = int(o.profitTicks);
        // A waiting order's entry has not filled yet, so there is no base price or closing
        // condition to show and it gets the shorter text.
        const bool waiting = IsWaitingLabel(o.label);
        switch (kind) {
        case kTouchPrice:
            out += QString::asprintf(format(27).constData(), remaining, position.constData(), condition.constData(),
                                     levelPrice.constData(), sideText.constData(), price.constData());
            break;
        case kOco:
            out += QString::asprintf(format(28).constData(), label.constData(), remaining, position.constData(),
                                     condition.constData(), levelPrice.constData(), sideText.constData(),
                                     price.constData(), state.constData());
            break;
        case kStopLossTakeProfit:
            if (waiting)
                out += QString::asprintf(format(30).constData(), label.constData(), remaining, stop, profit);
            else
                out += QString::asprintf(format(31).constData(), label.constData(), remaining, position.constData(),
                                         stop, profit, base.constData(), condition.constData(),
                                         levelPrice.constData(), format(o.direction == 1 ? 32 : 33).constData(),
                                         sideText.constData(), price.constData(), state.constData());
            break;
        case kTrailingStop:
            if (waiting)
                out += QString::asprintf(format(34).constData(), label.constData(), remaining, stop);
            else
                out += QString::asprintf(format(35).constData(), label.constData(), remaining, position.constData(),
                                         stop, base.constData(), condition.constData(), levelPrice.constData(),
                                         format(33).constData(), sideText.constData(), price.constData(),
                                         state.constData());
            break;
        default: break;
        }
    }
    return out;
}

std::u16string StrategyBook::Summary(const tagSTRATEGYQUICKSYMINFO& level)
{
    return BuildLevelSummary(level);
}

// Levels are matched by price text, not by the double, so two values that print alike share one
// level. The result is an index because push_back may move the whole vector: a reference into
// levels_ taken before this call must not be used after it.
StrategyBook::LevelRef StrategyBook::findOrAddLevel(double price, char side)
{
    const LevelIndex::key_type key{priceText(price), side};
    if (const auto it = index_.find(key); it != index_.end() && std::size_t(it->second) < levels_.size())
        return {it->second, false};
    tagSTRATEGYQUICKSYMINFO level;
    level.Price = price;
    level.PriceText = key.first;
    level.Side = side;
    levels_.push_back(std::move(level));
    // Entered at once and not left to repaint, which may be held back while further orders look
    // for this level.
    index_[key] = int(levels_.size()) - 1;
    return {int(levels_.size()) - 1, true};
}

// The one place where levels are erased one by one, apart from the full clear in
// DeleteAllStrategies. During an evaluation it only leaves a mark that Evaluate serves at its end;
// code that raised holdRepaint_ calls repaint itself after lowering it. Touch orders have no
// labels, which is why touch mode is left out of the label test.
void StrategyBook::repaint()
{
    if (evaluating_ || holdRepaint_ > 0) {
        repaintDue_ = true;   // levels are not removed under a walk over them
        return;
    }
    // Finished levels go, and outside touch mode the levels left without a labelled order.
    if (kind != kTouchPrice)
        for (tagSTRATEGYQUICKSYMINFO& level : levels_)
            if (!level.HasLabels())
                level.Done = true;
    // Erasing shifts the later levels down, so the index is rebuilt before the host repaints.
    // Level positions taken before this point are no longer valid.
    std::erase_if(levels_, [](const tagSTRATEGYQUICKSYMINFO& level) { return level.Done; });
    index_.clear();
    for (int i = 0; i < int(levels_.size()); ++i)
        index_[{levels_[std::size_t(i)].PriceText, levels_[std::size_t(i)].Side}] = i;
    host_.repaintStrategies();
}

// Touch orders carry no label and add up on their level: 2 and then 3 at the same price and side
// make one level with Quantity 5 and the text "5". Each order keeps its own direction, measured
// from the last evaluated price, and the position and send price kinds in force now.
void StrategyBook::AddTouchOrder(char side, std::int32_t quantity, double price, std::int32_t tickOffset)
{
    const LevelRef ref = findOrAddLevel(price, side);
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(ref.level)];
    StrategyOrder order;
    order.remaining = quantity;
    order.positionKind = positionKind;
    order.priceKind = sendPriceKind;
    order.tickOffset = tickOffset;
    order.direction = directionFor(lastPrice_, price);
    level.Quantity += quantity;
    level.Orders.push_back(order);
    level.Text = QString::number(level.Quantity).toStdU16String();
    repaint();
    logLine(fmt(9) + QString::asprintf(u8(fmt(17)).constData(), u8(PositionKindText(positionKind)).constData(),
                                       int(quantity), u8(std::u16string(ConditionText(order.direction))).constData(),
                                       price, side));
}

// Must run before each AddOcoOrder. The flag reads backwards: ocoFirstLeg_ is true while no pair
// is half placed. From counter 0, the first call makes the counter 1 and the flag false, and the
// second call sets the flag back and leaves the counter, so both legs get the same label. False
// means no label is left and nothing changed.
bool StrategyBook::FlipOcoPair()
{
    if (!ocoFirstLeg_) {
        ocoFirstLeg_ = true;
        return true;
    }
    if (labelCounter_ >= kLastStrategyLabel) {
        host_.showMessage(host_.uiText(19));   // no label left for a new pair
        return false;
    }
    ++labelCounter_;
    ocoFirstLeg_ = false;
    return true;
}

// Adds one leg of a pair, with FlipOcoPair having settled which. Both legs are tied together only
// by their shared label, which finishPartners and DeleteStrategiesAt use to find the other one.
void StrategyBook::AddOcoOrder(char side, std::int32_t quantity, double price, std::int32_t tickOffset)
{
    const std::u16string label = MakeStrategyLabel(labelCounter_, true);
    StrategyOrder order;
    order.label = label;
    order.remaining = quantity;
    order.positionKind = positionKind;
    order.priceKind = sendPriceKind;
    order.tickOffset = tickOffset;
    order.direction = directionFor(lastPrice_, price);
    const QByteArray condition = u8(std::u16string(ConditionText(order.direction)));
    // The first leg shows a placeholder text until its partner arrives, and its key is remembered
    // in firstLeg_. A key is kept and not an index because a repaint between the two clicks may
    // move the level.
    if (!ocoFirstLeg_) {
        const LevelRef ref = findOrAddLevel(price, side);
        tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(ref.level)];
        level.Quantity += quantity;
        level.Orders.push_back(order);
        level.Text = host_.uiText(6).toStdU16String();
        firstLeg_ = {priceText(price), side};
        logLine(fmt(9) + QString::asprintf(u8(fmt(10)).constData(), u8(host_.uiText(6)).constData(),
                                           u8(PositionKindText(positionKind)).constData(), int(quantity),
                                           condition.constData(), price, side));
        repaint();
        return;
    }
    // If the first leg's level has gone in the meantime, the second leg is not added, since it
    // would have no partner.
    const auto first = index_.find(firstLeg_);
    if (first == index_.end() || std::size_t(first->second) >= levels_.size() ||
        levels_[std::size_t(first->second)].Orders.empty())
        return;
    tagSTRATEGYQUICKSYMINFO& leg = levels_[std::size_t(first->second)];
    // Only the price is compared, so a click on the same price on the other side takes the leg
    // back too. The first leg is the last order on its level, which makes back() the right one to
    // remove. The label is released for the next pair, and repaint drops the level if no labelled
    // order is left on it.
    if (priceText(leg.Price) == priceText(price)) {
        // The second click on the first leg's price takes the first leg back.
        --labelCounter_;
        leg.Quantity -= leg.Orders.back().remaining;
        leg.Orders.pop_back();
        leg.Text = Summary(leg);
        repaint();
        return;
    }
    // Written before findOrAddLevel, because adding the second level may reallocate levels_ and
    // leave leg dangling.
    leg.Text = Summary(leg);
    const LevelRef ref = findOrAddLevel(price, side);
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(ref.level)];
    level.Quantity += quantity;
    level.Orders.push_back(order);
    level.Text = Summary(level);
    logLine(fmt(9) + QString::asprintf(u8(fmt(18)).constData(), u8(label).constData(),
                                       u8(PositionKindText(positionKind)).constData(), int(quantity),
                                       condition.constData(), price, side));
    repaint();
}

// Records an entry order that has been sent but not filled, on the level of its own price and
// side. keyNo and orderSheet are what FollowEntry and ArmFromFill later find it by; the stop and
// profit distances are kept in ticks and become prices only once the fill price is known.
void StrategyBook::AddWaitingOrder(const EntryReport& entry, std::int32_t stopTicks, std::int32_t profitTicks,
                                   std::int32_t tickOffset)
{
    if (labelCounter_ >= kLastStrategyLabel) {
        host_.showMessage(host_.uiText(19));
        return;
    }
    ++labelCounter_;
    const LevelRef ref = findOrAddLevel(entry.orderPrice, entry.side);
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(ref.level)];
    StrategyOrder order;
    order.label = MakeStrategyLabel(labelCounter_, false);
    order.positionKind = positionKind;
    order.keyNo = entry.keyNo;
    order.orderSheet = entry.orderSheet;
    order.remaining = entry.quantity;
    order.priceKind = sendPriceKind;
    order.tickOffset = tickOffset;
    order.direction = directionFor(lastPrice_, entry.orderPrice);
    order.stopTicks = stopTicks;
    order.profitTicks = kind == kStopLossTakeProfit ? profitTicks : 0;
    level.Quantity += entry.quantity;
    level.Orders.push_back(order);
    level.Text = Summary(level);
    const QByteArray label = u8(order.label), position = u8(PositionKindText(positionKind));
    if (kind == kStopLossTakeProfit)
        logLine(fmt(9) + QString::asprintf(u8(fmt(11)).constData(), label.constData(), position.constData(),
                                           int(entry.quantity), entry.orderPrice, entry.side, int(stopTicks),
                                           int(order.profitTicks)));
    else
        logLine(fmt(9) + QString::asprintf(u8(fmt(12)).constData(), label.constData(), position.constData(),
                                           int(entry.quantity), entry.orderPrice, entry.side, int(stopTicks)));
    repaint();
}

// Takes over a changed price or quantity of a working entry. Only the difference goes into the
// level: an order of 5 reported as 3 lowers Quantity by 2. The level gets a new price text, so its
// old index key no longer fits until repaint rebuilds the map. The search ends at the first match.
void StrategyBook::FollowEntry(const EntryReport& entry)
{
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        for (StrategyOrder& order : level.Orders)
            if (order.keyNo == entry.keyNo && order.orderSheet == entry.orderSheet && !IsArmedLabel(order.label)) {
                level.Quantity += entry.quantity - order.remaining;
                order.remaining = entry.quantity;
                level.Price = entry.orderPrice;
                level.PriceText = priceText(entry.orderPrice);
                level.Text = Summary(level);
                repaint();
                return;
            }
}

// Turns a filled entry into closing orders. The waiting order is found on the level of its order
// price, while the new levels are counted in ladder rows from the match price. A
// stop-loss/take-profit order yields two closing orders, a trailing one only its stop. A fill
// whose level or match price is not on the ladder does nothing.
void StrategyBook::ArmFromFill(const EntryReport& fill, std::int32_t tickOffset)
{
    if (kind != kStopLossTakeProfit && kind != kTrailingStop)
        return;
    const auto it = index_.find({priceText(fill.orderPrice), fill.side});
    const int fillRow = rows_.RowOfText(priceText(fill.matchPrice));
    if (it == index_.end() || std::size_t(it->second) >= levels_.size() || fillRow < 0)
        return;
    // A report of the same fill again (another 4113 after one 4100) arms nothing more.
    if (std::find(armedTrades_.begin(), armedTrades_.end(), fill.tradeNo) != armedTrades_.end())
        return;
    // Recorded before the orders are matched, so each trade number is handled once until
    // DeleteAllStrategies clears the list.
    armedTrades_.push_back(fill.tradeNo);
    ++holdRepaint_;   // the source level keeps its place while orders are moved
    const int source = it->second;
    const int last = rows_.rowCount() - 1;
    const std::u16string fillText = priceText(fill.matchPrice);
    for (std::size_t j = 0; j < levels_[std::size_t(source)].Orders.size(); ++j) {
        // A copy, since MoveOrderToLevel may add a level and reallocate levels_. The closing
        // orders go to the opposite side, so the list walked here does not grow.
        const StrategyOrder order = levels_[std::size_t(source)].Orders[j];
        // The order sheet decides when both sides have one; otherwise the key number does. Orders
        // already armed or used up are passed over.
        const bool bySheet = !order.orderSheet.empty() && !fill.orderSheet.empty();
        if (IsArmedLabel(order.label) || order.remaining <= 0 ||
            (bySheet ? order.orderSheet != fill.orderSheet : order.keyNo != fill.keyNo))
            continue;
        const int sl = order.stopTicks, tp = kind == kStopLossTakeProfit ? order.profitTicks : 0;
        const bool sell = fill.side == 'S';
        // Smaller rows are treated as higher prices. A buy filled at row 40 with a stop of 5 and a
        // profit of 10 ticks gets its stop at row 45 and its profit at row 30; a sell has them at
        // rows 35 and 50.
        const int stopRow = sell ? fillRow - sl : fillRow + sl;
        const int profitRow = sell ? fillRow + tp : fillRow - tp;
        // Both rows must lie on the ladder or neither order is made, so a position does not get a
        // profit order without its stop. In trailing mode tp is 0 and only the stop row matters.
        const bool allowed = sell ? fillRow - sl >= 0 && fillRow + tp <= last : fillRow - tp >= 0 && fillRow + sl <= last;
        if (allowed) {
            MoveOrderToLevel(source, &fill, false, fillText, int(j), fill.orderType, rows_.PriceOfRow(stopRow),
                             tickOffset);
            if (kind == kStopLossTakeProfit)
                MoveOrderToLevel(source, &fill, false, fillText, int(j), fill.orderType, rows_.PriceOfRow(profitRow),
                                 tickOffset);
        } else {
            host_.showMessage(host_.limitRefusal());
        }
        tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(source)];
        // A part fill leaves the rest waiting: of 5 with 2 filled, the closing orders carry 2 and
        // the waiting order keeps 3 for the next trade. The level is fetched anew because the
        // moves above may have reallocated levels_.
        const std::int32_t used = std::min(fill.quantity, level.Orders[j].remaining);
        level.Orders[j].remaining -= used;
        level.Quantity -= used;
    }
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(source)];
    level.Text = Summary(level);
    --holdRepaint_;
    repaint();
}

// Puts a new order made from an existing one on another level, in two ways: ArmFromFill passes a
// fill and gets the opposite side, TrailStops passes none and keeps the side. The source order is
// left as it is; the caller lowers or marks it. Inside this body priceText is the parameter and
// hides the method of that name.
void StrategyBook::MoveOrderToLevel(int source, const EntryReport* fill, bool keepSide, const std::u16string& priceText,
                                    int orderIndex, char code, double newPrice, std::int32_t tickOffset)
{
    const StrategyOrder from = levels_[std::size_t(source)].Orders[std::size_t(orderIndex)];
    if (keepSide && IsWaitingLabel(from.label))
        return;
    // An armed order takes its direction from the fill price, a trailed one, whose text is empty,
    // from the last price Evaluate stored.
    const double reference = priceText.empty() ? lastPrice_ : QString::fromStdU16String(withoutCommas(priceText)).toDouble();
    const char side = keepSide ? levels_[std::size_t(source)].Side : opposite(levels_[std::size_t(source)].Side);
    const LevelRef target = findOrAddLevel(newPrice, side);
    StrategyOrder order;
    order.baseText = keepSide ? from.baseText : priceText;
    order.label = upper(from.label);
    order.remaining = fill ? fill->quantity : from.remaining;
    order.moved = false;
    // Outside securities the kind is '9' whatever the code. For securities a trailed order keeps
    // its kind, while a fresh one gets the kind that closes the fill: '1' gives '2', '2' gives '1'
    // and anything else '0'.
    order.positionKind = !host_.securities() ? '9' : keepSide ? code : closingKind(code);
    // The trade number becomes the pair number, so the stop and the profit order of one fill share
    // it and finishPartners can end both together.
    if (fill) {
        order.keyNo = fill->keyNo;
        order.orderSheet = fill->orderSheet;
        order.pairNumber = fill->tradeNo;
    }
    order.priceKind = from.priceKind;
    order.tickOffset = tickOffset;
    order.direction = directionFor(reference, newPrice);
    order.stopTicks = from.stopTicks;
    order.profitTicks = kind == kStopLossTakeProfit ? from.profitTicks : 0;
    // Fetched only after findOrAddLevel, by index. The level's Quantity is not raised by a move;
    // the orders' own remaining counts carry the amounts.
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(target.level)];
    level.Orders.push_back(order);
    level.Text = Summary(level);
    const QByteArray label = u8(order.label), position = u8(PositionKindText(order.positionKind)),
                     sheet = u8(fill ? fill->orderSheet : std::u16string()), base = u8(priceText),
                     condition = u8(std::u16string(ConditionText(order.direction)));
    if (kind == kStopLossTakeProfit)
        logLine(fmt(9) + QString::asprintf(u8(fmt(13)).constData(), label.constData(), position.constData(),
                                           int(from.remaining), sheet.constData(), base.constData(),
                                           condition.constData(), newPrice, side, int(order.stopTicks),
                                           int(order.profitTicks)));
    else
        logLine(fmt(9) + QString::asprintf(u8(fmt(14)).constData(), label.constData(), position.constData(),
                                           int(from.remaining), sheet.constData(), base.constData(),
                                           condition.constData(), newPrice, side, int(order.stopTicks)));
    repaint();
}

// ---- deleting --------------------------------------------------------------------------------

void StrategyBook::DeleteStrategiesAt(char side, double price)
{
    // Only marks levels and takes out orders; it does not erase levels or repaint. Callers can
    // therefore walk levels_ by index while calling it, and must call repaint afterwards. The
    // request is logged even when the level does not exist, and without a strategy kind nothing
    // but log lines results.
    const QByteArray sideText = sideWord(side), caption = u8(kind == kNoStrategy ? QString() : kindCaption());
    logLine(QString::asprintf(u8(fmt(26)).constData(), caption.constData(), sideText.constData(),
                              u8(priceText(price)).constData()) +
            fmt(7));
    const auto it = index_.find({priceText(price), side});
    if (it == index_.end() || levels_.empty() || std::size_t(it->second) >= levels_.size())
        return;
    const QByteArray position = u8(PositionKindText(positionKind));
    tagSTRATEGYQUICKSYMINFO& found = levels_[std::size_t(it->second)];
    const auto state = [this](const StrategyOrder& o) { return u8(fmt(o.remaining != 0 ? 36 : 37)); };
    if (kind == kTouchPrice) {
        logLine(QString::asprintf(u8(fmt(28)).constData(), caption.constData(), position.constData(),
                                  int(found.Quantity), sideText.constData()));
        found.Done = true;
    } else if (kind != kNoStrategy) {
        // Deleting one order deletes everything with its label, on whatever level or side it
        // stands. Removing a stop this way also takes its profit order, and one OCO leg takes the
        // other. The labels are gathered first so that each is handled once however many orders
        // carry it.
        std::vector<std::u16string> labels;
        for (const StrategyOrder& o : found.Orders)
            if (std::find(labels.begin(), labels.end(), o.label) == labels.end())
                labels.push_back(o.label);
        for (const std::u16string& label : labels)
            for (tagSTRATEGYQUICKSYMINFO& level : levels_) {
                if (kind == kOco && level.Done)
                    continue;
                for (StrategyOrder& o : level.Orders) {
                    if (o.label != label)
                        continue;
                    // Here moved only marks the order for removeMoved below; erasing at once would
                    // upset the loop over the orders.
                    o.moved = true;
                    if (kind == kOco) {
                        logLine(QString::asprintf(u8(fmt(29)).constData(), state(o).constData(), caption.constData(),
                                                  u8(o.label).constData(), position.constData(), int(o.remaining),
                                                  sideText.constData()));
                        continue;
                    }
                    logLine(QString::asprintf(u8(fmt(30)).constData(), state(o).constData(), caption.constData(),
                                              u8(o.label).constData(), position.constData(), int(o.remaining),
                                              sideText.constData(), int(o.stopTicks), int(o.profitTicks),
                                              u8(o.keyNo).constData(), u8(o.orderSheet).constData()));
                    if (o.remaining != 0 && !IsArmedLabel(o.label))
                        host_.cancelEntryOrder(o.keyNo, o.orderSheet);   // its entry still works
                }
            }
        // Comes after all labels are handled, since the marked orders' quantities and texts were
        // still needed for the log and the cancels.
        removeMoved(true);
        for (tagSTRATEGYQUICKSYMINFO& level : levels_) {
            if (kind == kOco && level.Quantity <= 0)
                level.Done = true;
            else
                level.Text = Summary(level);
        }
        if (kind == kOco)
            ocoFirstLeg_ = true;
    }
    logLine(fmt(27));
}

// Goes through DeleteStrategiesAt first so that working entries are cancelled and logged, then
// empties the book. Unlike CancelAll it also forgets the armed trades and restarts the labels.
void StrategyBook::DeleteAllStrategies()
{
    logLine(fmt(24));
    logLine(fmt(25) + fmt(7));
    // Both sides of each price are asked for, so a side without a level still leaves its log
    // lines. No level is erased in this walk, and the indexes stay valid.
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].Done)
            continue;
        const double price = levels_[i].Price;
        DeleteStrategiesAt('B', price);
        DeleteStrategiesAt('S', price);
    }
    repaint();
    logLine(fmt(25) + fmt(8));
    // Clears what the deletions left, such as levels held while no strategy kind was set, along
    // with the pair and label state that belonged to them.
    levels_.clear();
    index_.clear();
    armedTrades_.clear();
    ocoFirstLeg_ = true;
    labelCounter_ = 0;
    repaint();
}

// Picks the levels of one side, but outside touch mode partners with the same label go too, even
// from the other side. Any half placed pair is given up, so the next OCO click starts a new one.
void StrategyBook::CancelSide(char side)
{
    const int head = side == 'B' ? 4 : 5;
    logLine(fmt(head) + fmt(7));
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].Side == side && !levels_[i].Done)
            DeleteStrategiesAt(side, levels_[i].Price);
    repaint();
    ocoFirstLeg_ = true;
    logLine(fmt(head) + fmt(8));
}

// The label counter and the list of armed trades stay as they are, so later orders go on with the
// labels after those already used.
void StrategyBook::CancelAll()
{
    logLine(fmt(6) + fmt(7));
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (!levels_[i].Done)
            DeleteStrategiesAt(levels_[i].Side, levels_[i].Price);
    repaint();
    ocoFirstLeg_ = true;
    logLine(fmt(6) + fmt(8));
}

// Removes the orders marked by moved. With lowerQuantity their remaining amount also leaves the
// level's Quantity; TrailStops passes false, as a trailed order did not raise the Quantity of its
// new level.
void StrategyBook::removeMoved(bool lowerQuantity)
{
    // Walks backwards so that an erase shifts only orders already looked at.
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        for (std::size_t i = level.Orders.size(); i-- > 0;)
            if (level.Orders[i].moved) {
                if (lowerQuantity)
                    level.Quantity -= level.Orders[i].remaining;
                level.Orders.erase(level.Orders.begin() + std::ptrdiff_t(i));
            }
}

// ---- the trailing close ------------------------------------------------------------------------

void StrategyBook::PlaceTrailingClose(const TrailingClose& close)
{
    // A new trailing close replaces the earlier one. Its orders are found by the labels kept in
    // closeLabels_, and each one removed gives its count back to labelCounter_, which
    // AddTrailingOrder raises again for each order added.
    bool matched = false;
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        for (StrategyOrder& order : level.Orders)
            if (std::find(closeLabels_.begin(), closeLabels_.end(), order.label) != closeLabels_.end()) {
                order.moved = true;
                matched = true;
                --labelCounter_;
            }
    removeMoved(true);
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        level.Text = Summary(level);
    ++holdRepaint_;   // one repaint once every order is in
    // The old labels move to a separate list because AddTrailingOrder fills closeLabels_ again
    // while label() still hands out pointers to the old ones. The first new orders take the old
    // labels over, further ones get new labels.
    std::vector<std::u16string> earlier;
    if (matched)
        earlier.swap(closeLabels_);
    closeLabels_.clear();
    // At least 1, since a limit of 0 would keep the loop below from ever using up the quantity.
    const std::int32_t most = std::max(close.lotMax, 1);
    std::int32_t left = close.quantity;
    std::size_t i = 0;
    const auto label = [&] { return i < earlier.size() ? &earlier[i] : nullptr; };
    // Splits the close by the lot limit: 250 with a limit of 100 becomes 100, 100 and 50. Exactly
    // 100 skips the loop and goes out as one order.
    for (; left > most; left -= most, ++i)
        AddTrailingOrder(label(), most, close);
    AddTrailingOrder(label(), left, close);
    --holdRepaint_;
    repaint();
}

// Adds one part of the trailing close, at the price the close was given. It closes a position
// already held, so there is no entry to wait for and it takes part in the next evaluation.
void StrategyBook::AddTrailingOrder(const std::u16string* label, std::int32_t quantity, const TrailingClose& close)
{
    ++labelCounter_;
    const LevelRef ref = findOrAddLevel(close.price, close.side);
    tagSTRATEGYQUICKSYMINFO& level = levels_[std::size_t(ref.level)];
    StrategyOrder order;
    order.label = label ? *label : MakeStrategyLabel(labelCounter_, true);
    closeLabels_.push_back(order.label);
    order.remaining = quantity;
    order.positionKind = close.positionKind;
    order.baseText.clear();
    order.priceKind = sendPriceKind;
    order.tickOffset = close.tickOffset;
    // Measured from the last price given with the close, not from lastPrice_, which is only set
    // once Evaluate has run.
    order.direction = close.price > close.last ? 1 : 0;
    order.stopTicks = close.ticks;
    level.Quantity += quantity;
    level.Orders.push_back(std::move(order));
    level.Text = Summary(level);
    repaint();
}

// ---- evaluating ------------------------------------------------------------------------------

void StrategyBook::Evaluate(double last)
{
    // Not inside itself, never on a price that is not a number or not above 0 (a record emptied
    // at a new trading day).
    if (off || evaluating_ || !(last > 0))
        return;
    // Stored before the tests because orders moved in this pass take their direction from it. A
    // call turned away above leaves the earlier price in place.
    lastPrice_ = last;
    evaluating_ = true;
    switch (kind) {
    case kTouchPrice: EvaluateTouch(last); break;
    // No OCO order is tested while a pair is half placed, since its first leg could fire without a
    // partner to cancel.
    case kOco:
        if (ocoFirstLeg_)
            EvaluatePair(last);
        break;
    case kStopLossTakeProfit: EvaluatePair(last); break;
    // Firing comes first, so stops are tested at the levels they held when the price arrived. A
    // stop that fired has remaining 0 and is no longer moved by TrailStops.
    case kTrailingStop:
        EvaluateTouch(last);
        TrailStops(last);
        break;
    default: break;
    }
    // Must be cleared before the repaint below, which would otherwise only mark itself due again.
    evaluating_ = false;
    if (repaintDue_) {
        repaintDue_ = false;
        repaint();
    }
}

// The row of a limit price, tickOffset rows from the level towards the price more likely to fill:
// from row 20 with an offset of 2, a buy uses row 18 and a sell row 22. Returns -1 when the level
// or the moved row is off the ladder.
int StrategyBook::limitRow(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order) const
{
    const int row = rows_.RowOfText(priceText(level.Price));
    if (row < 0)
        return -1;
    const int moved = level.Side == 'B' ? row - order.tickOffset : row + order.tickOffset;
    return moved >= 0 && moved < rows_.rowCount() ? moved : -1;
}

// The price as logs and the tooltip show it: a figure for the tick-offset kind, a word for the
// others. The figure is empty when its row is off the ladder.
QString StrategyBook::logPriceText(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order) const
{
    switch (order.priceKind) {
    case -1: {
        const int row = limitRow(level, order);
        return row < 0 ? QString() : QString::fromStdU16String(withoutCommas(priceText(rows_.PriceOfRow(row))));
    }
    case 0:
        if (host_.securities())
            return host_.uiText(level.Side == 'B' ? 63 : 64);
        return fmt(32);
    default: return fmt(31);
    }
}

// Builds the request for a fired order and hands it to the host, taking 0 as sent. The price kind
// is the one stored in the order when it was placed, not the book's current setting. Callers
// finish the order before this call, so a refusal leaves it finished.
StrategyBook::SendResult StrategyBook::sendFired(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order,
                                                 std::int32_t quantity)
{
    StrategySendRequest request;
    request.side = level.Side;
    request.quantity = quantity;
    request.positionKind = order.positionKind;
    request.market = true;
    // Cut to 19 characters, so a long orderTag pushes out the end of the suffix: 16 characters
    // keep "SOT", 19 or more keep none of it.
    request.tag = (orderTag + u"SO" + u"TSO").substr(0, 19);
    request.sendPriceKind = order.priceKind;
    const bool securities = host_.securities();
    bool possible = true;
    switch (order.priceKind) {
    case -1: {
        const int row = limitRow(level, order);
        possible = row >= 0;
        if (possible)
            request.price = withoutCommas(priceText(rows_.PriceOfRow(row)));
        request.priceKindText = securities ? u"" : u"LMT";
        break;
    }
    case 0:
        request.price = !securities ? u"S0" : level.Side == 'B' ? u"M0" : u"D0";
        request.priceKindText = securities ? u"" : u"MKT";
        break;
    default:
        request.price = u"T0";
        request.priceKindText = u"MTL";
        break;
    }
    // A limit price off the ladder ends here without a call to the host.
    const SendResult result = !possible                                 ? SendResult::Impossible
                              : host_.SendStrategyOrder(request) == 0 ? SendResult::Sent
                                                                       : SendResult::Refused;
    if (result != SendResult::Sent) {
        // Not sent: written down and told, never sent again by itself.
        const QString what = QString::asprintf(u8(host_.uiText(94)).constData(), sideWord(level.Side),
                                               u8(logPriceText(level, order)).constData(), int(quantity));
        logLine(fmt(19) + QStringLiteral("<") + what + QStringLiteral(">"));
        host_.showMessage(what);
    }
    return result;
}

// The shared test of both evaluation loops. An order that is used up cannot fire again, and with
// waitingSkipped one whose entry is unfilled cannot fire before there is a position to close.
bool StrategyBook::reaches(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order,
                           const std::u16string& lastText, double last, bool waitingSkipped) const
{
    if (level.Done || order.remaining == 0 || (waitingSkipped && IsWaitingLabel(order.label)))
        return false;
    return StrategyFires(level.PriceText, lastText, level.Price, last, order.direction, decimals);
}

// Fires each order on its own, without partners. It serves plain touch orders and the stops of
// trailing mode; in the latter, orders still waiting for their entry are left out.
void StrategyBook::EvaluateTouch(double last)
{
    const std::u16string lastText = priceText(last);
    bool fired = false;   // a pass where nothing fired repaints nothing
    for (std::size_t li = 0; li < levels_.size(); ++li) {
        // Both sizes are read again at every step because a host call during a send may change the
        // book.
        for (std::size_t i = 0; li < levels_.size() && i < levels_[li].Orders.size(); ++i) {
            tagSTRATEGYQUICKSYMINFO& level = levels_[li];
            StrategyOrder& order = level.Orders[i];
            if (!reaches(level, order, lastText, last, kind == kTrailingStop))
                continue;
            const std::u16string& levelText = level.PriceText;
            fired = true;
            const std::u16string time = host_.timeOfDay();
            if (!order.label.empty())
                order.fireTime = time;
            level.FiredPriceText = lastText;
            level.LevelPriceText = levelText;
            level.StampText = ConditionText(order.direction);
            // Leaves with remaining untouched, so the order can still fire on a later price.
            if (!host_.hasCommodity())
                return;
            const QByteArray position = u8(PositionKindText(order.positionKind)), timeText = u8(time),
                             lastBytes = u8(lastText), levelBytes = u8(levelText),
                             condition = u8(std::u16string(ConditionText(order.direction)));
            if (kind == kTouchPrice)
                logLine(fmt(19) + QString::asprintf(u8(fmt(20)).constData(), position.constData(), int(order.remaining),
                                                    timeText.constData(), lastBytes.constData(), condition.constData(),
                                                    levelBytes.constData()));
            else
                logLine(fmt(19) + QString::asprintf(u8(fmt(23)).constData(), u8(order.label).constData(),
                                                    position.constData(), int(order.remaining), timeText.constData(),
                                                    lastBytes.constData(), condition.constData(),
                                                    levelBytes.constData()));
            // This hands control to the host, so the selected commodity is asked for again before
            // anything is sent.
            host_.clearPendingCheck();
            if (!host_.commoditySelected())
                return;
            // Finished before it goes out: whatever runs during the send sees it done.
            const std::int32_t quantity = order.remaining;
            // Touch levels count down by Quantity: one with orders of 2 and 3 reaches 0 when both
            // have fired and is then marked done. Labelled orders leave Quantity alone and stay
            // for the tooltip.
            if (kind == kTouchPrice)
                level.Quantity -= quantity;
            order.remaining = 0;
            // Copies, because level and order refer into levels_, which may change during the
            // send; nothing below reads those references again.
            const tagSTRATEGYQUICKSYMINFO firedLevel = level;
            const StrategyOrder fired = order;
            const QString priceLog = logPriceText(firedLevel, fired);
            if (sendFired(firedLevel, fired, quantity) != SendResult::Sent)
                continue;
            if (kind == kTouchPrice)
                logLine(fmt(19) + QString::asprintf(u8(fmt(33)).constData(), sideWord(firedLevel.Side),
                                                    u8(priceLog).constData(), position.constData(), int(quantity)));
            else
                logLine(fmt(19) + QString::asprintf(u8(fmt(34)).constData(), u8(kindCaption()).constData(),
                                                    u8(fired.label).constData(), sideWord(firedLevel.Side),
                                                    u8(priceLog).constData(), position.constData(), int(quantity)));
        }
        // The index is tested again since the sends above may have shortened the list.
        if (kind == kTouchPrice && li < levels_.size() && levels_[li].Quantity <= 0)
            levels_[li].Done = true;
    }
    // evaluating_ is still set, so this only marks the repaint as due and the levels go after the
    // whole pass.
    if (fired)
        repaint();
}

// Ends the fired order and everything tied to it in one sweep; the fired order matches its own key
// and needs no separate handling. The orders stay on their levels with remaining 0 and show as
// fired in the tooltip.
void StrategyBook::finishPartners(const tagSTRATEGYQUICKSYMINFO& fired, const StrategyOrder& order, double last)
{
    const std::u16string firedText = priceText(fired.Price), lastText = priceText(last);
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        for (StrategyOrder& o : level.Orders) {
            if (IsWaitingLabel(o.label))
                continue;
            // OCO legs share a label, while the stop and profit orders of one fill share its trade
            // number. The label would not do for the latter: two part fills of one entry give
            // pairs with the same label, and only the pair that fired may end.
            const bool partner = kind == kOco ? o.label == order.label : o.pairNumber == order.pairNumber;
            if (!partner)
                continue;
            const std::u16string time = host_.timeOfDay();
            o.remaining = 0;
            o.baseText = firedText;
            o.fireTime = time;
            level.FiredPriceText = lastText;
            level.LevelPriceText = firedText;
            level.StampText = time;
        }
}

// Like EvaluateTouch, but a firing order takes its partners with it. If one price reaches both
// legs, the first one met in levels_ order is sent, and the other is skipped because its remaining
// is already 0.
void StrategyBook::EvaluatePair(double last)
{
    const std::u16string lastText = priceText(last);
    bool fired = false;
    for (std::size_t li = 0; li < levels_.size(); ++li) {
        for (std::size_t i = 0; li < levels_.size() && i < levels_[li].Orders.size(); ++i) {
            tagSTRATEGYQUICKSYMINFO& level = levels_[li];
            StrategyOrder& order = level.Orders[i];
            if (!reaches(level, order, lastText, last, true))
                continue;
            const std::u16string& levelText = level.PriceText;
            fired = true;
            const std::u16string time = host_.timeOfDay();
            const QByteArray position = u8(PositionKindText(order.positionKind)),
                             condition = u8(std::u16string(ConditionText(order.direction)));
            logLine(fmt(19) + QString::asprintf(u8(fmt(kind == kOco ? 21 : 22)).constData(), u8(order.label).constData(),
                                                position.constData(), int(order.remaining), u8(time).constData(),
                                                u8(lastText).constData(), condition.constData(),
                                                u8(levelText).constData()));
            host_.clearPendingCheck();
            if (!host_.commoditySelected())
                return;
            // Read before finishPartners, which sets this order's remaining to 0 as well. The
            // copies serve the send, during which levels_ may change.
            const std::int32_t quantity = order.remaining;
            const tagSTRATEGYQUICKSYMINFO firedLevel = level;
            const StrategyOrder fired = order;
            // The order and its partners are finished before the send.
            finishPartners(firedLevel, fired, last);
            const QString priceLog = logPriceText(firedLevel, fired);
            if (sendFired(firedLevel, fired, quantity) != SendResult::Sent)
                continue;
            logLine(fmt(19) + QString::asprintf(u8(fmt(34)).constData(), u8(kindCaption()).constData(),
                                                u8(fired.label).constData(), sideWord(firedLevel.Side),
                                                u8(priceLog).constData(), position.constData(), int(quantity)));
        }
    }
    if (!fired)
        return;
    removeMoved(true);
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        level.Text = Summary(level);
    repaint();
}

// Moves each stop after the last price once the gap exceeds its tick distance, and only towards
// the price, so a price that turns back finds the stop where it was. A move puts a new order on
// the target level and marks the old one for removal at the end.
void StrategyBook::TrailStops(double last)
{
    const std::u16string lastText = priceText(last);
    int lastRow = 0, levelRow = 0;
    bool moved = false;
    for (std::size_t li = 0; li < levels_.size(); ++li) {
        if (const int r = rows_.RowOfText(lastText); r >= 0)
            lastRow = r;
        if (const int r = rows_.RowOfText(levels_[li].PriceText); r >= 0)
            levelRow = r;
        // Levels added by a move are reached later in this same walk. Their orders lie exactly
        // stopTicks rows from the last price, and as the test asks for a larger gap, they do not
        // move twice.
        for (std::size_t i = 0; i < levels_[li].Orders.size(); ++i) {
            // A copy, as MoveOrderToLevel may reallocate levels_ and the log line below still
            // needs the order.
            const StrategyOrder order = levels_[li].Orders[i];
            if (order.remaining == 0 || order.moved || IsWaitingLabel(order.label))
                continue;
            const int u = order.stopTicks;
            const char side = levels_[li].Side;
            // A buy stop stands above the price and follows it down: level row 10, last row 18 and
            // 5 ticks give a gap of 8 and the new row 13. A sell stop stands below and follows it
            // up: level row 30 and last row 20 give row 25. A gap of 5 or less leaves row at -1.
            int row = -1;
            if (side == 'B' && u < lastRow - levelRow)
                row = lastRow - u;
            else if (side == 'S' && u < levelRow - lastRow)
                row = lastRow + u;
            if (row < 0 || row >= rows_.rowCount())
                continue;
            const double oldPrice = levels_[li].Price, newPrice = rows_.PriceOfRow(row);
            moved = true;
            // The empty text makes the last price the reference and keeps the old base text, so
            // the order still shows the fill it came from.
            MoveOrderToLevel(int(li), nullptr, true, {}, int(i), order.positionKind, newPrice, order.tickOffset);
            levels_[li].Orders[i].moved = true;
            logLine(QString::asprintf(u8(fmt(35)).constData(), u8(order.label).constData(), u,
                                      u8(priceText(oldPrice)).constData(), u8(priceText(newPrice)).constData(),
                                      u8(lastText).constData(), u8(order.baseText).constData()));
        }
    }
    if (!moved)
        return;
    // After the walk, because erasing inside it would shift the orders still to be visited.
    removeMoved(false);
    for (tagSTRATEGYQUICKSYMINFO& level : levels_)
        level.Text = Summary(level);
    repaint();
}

} // namespace ordaxis
