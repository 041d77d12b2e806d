/*
 * Adds alert conditions to the watch lists and keeps them in a second file beside the portfolio.
 * alerts_ and registrations_ mirror the lists by group and item, and index_ holds the same entries
 * sorted by handle. LoadFile builds the mirror, RegisterSymbols obtains the handles and builds the
 * index, and SetPower switches checking on. CheckAlerts then finds the entries of a quoted handle,
 * evaluates their conditions and queues a message for each one reached. Index entries store group
 * and item numbers, so the index must be rebuilt after entries are added, removed or moved.
 */
#include "tessel/watchlist/user_com_radar.h"

#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "platform/language.h"
#include "tessel/watchlist/file_int32.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>

namespace tessel {

namespace {

// Conditions are stored as the raw bytes of _USRADAR, so a change to its layout changes the file
// format.
constexpr qint64 kConditionBytes = sizeof(_USRADAR);

using basic::q;

// Stops at the terminator or at the end of the field, since a record copied from a file may fill
// all N units.
template <std::size_t N>
std::u16string textOf(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

// Clearing the whole field keeps remains of a longer earlier text out of the saved bytes; copying
// at most N - 1 units leaves room for the terminator.
template <std::size_t N>
void setText(char16_t (&field)[N], std::u16string_view text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// Reads the alert file front to back; every read checks the bytes left first.
class Reader {
public:
    explicit Reader(const QByteArray& data) : data_(data) {}
    bool int32(std::int32_t& out)
    {
        if (left() < 4)
            return false;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(data_[at_ + i]);
        out = static_cast<std::int32_t>(v);
        at_ += 4;
        return true;
    }
    // A count of records of `size` bytes that must all be in the file.
    bool count(std::int32_t& out, qint64 size)
    {
        // Bounding the count by the bytes left also bounds the memory a caller reserves for it:
        // 1000 records of 4 bytes with 100 bytes left are refused. The product is computed in 64
        // bits.
        return int32(out) && out >= 0 && out * size <= left();
    }
    bool bytes(void* out, qint64 n)
    {
        if (n < 0 || n > left())
            return false;
        if (n == 0)
            return true;   // an empty list has no storage to copy to
        std::memcpy(out, data_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return true;
    }
    qint64 left() const { return data_.size() - at_; }

private:
    const QByteArray& data_;
    qint64 at_ = 0;
};

std::u16string twoDigits(int n)
{
    return {static_cast<char16_t>(u'0' + (n / 10) % 10), static_cast<char16_t>(u'0' + n % 10)};
}

} // namespace

_USRADAR::_USRADAR() : Threshold(NoThreshold()) {}

// All 64 bits set make a NaN, which no numeric threshold can be mistaken for. HasThreshold takes
// any NaN as unset.
double _USRADAR::NoThreshold() { return std::bit_cast<double>(~std::uint64_t{0}); }
bool _USRADAR::HasThreshold() const { return !std::isnan(Threshold); }
std::u16string _USRADAR::label() const { return textOf(Label); }
std::u16string _USRADAR::condition() const { return textOf(Condition); }
std::u16string _USRADAR::sound() const { return textOf(Sound); }
void _USRADAR::setLabel(std::u16string_view text) { setText(Label, text); }
void _USRADAR::setCondition(std::u16string_view text) { setText(Condition, text); }
void _USRADAR::setSound(std::u16string_view text) { setText(Sound, text); }

UserComRadar::UserComRadar()
{
    // A translation must keep the numbers in this order and the texts in this order, because
    // FormatMessage fills the places by position alone.
    KtFillTexts(formats_, {{u"%0.2d/%0.2d %0.2d:%0.2d:%0.2d[%s]<%s%s>", u"%0.2d/%0.2d %0.2d:%0.2d:%0.2d[%s]<%s%s>已达成",
                            u"%0.2d/%0.2d %0.2d:%0.2d:%0.2d[%s]<%s%s>已達成"}});
}

// The records come without a threshold, so evaluate passes over them until one is set.
std::vector<_USRADAR> UserComRadar::StandardConditions(std::uint16_t language)
{
    static const struct {
        std::int16_t field;
        std::uint8_t compare;
        KtTextRow label;
    } kRows[] = {{kAlertLast, kCompareBelow, {u"Below support", u"成交价跌破下限", u"成交價跌破下限"}},
                 {kAlertLast, kCompareAbove, {u"Break cap", u"成交价突破上限", u"成交價突破上限"}},
                 {kAlertChangePercent, kCompareAbove, {u"Rise(%)", u"涨幅超过", u"漲幅超過"}},
                 {kAlertChangePercent, kCompareBelow, {u"Fall(%)", u"跌幅超过", u"跌幅超過"}},
                 {kAlertTradeVolume, kCompareAbove, {u"Immd vol", u"瞬间单量", u"瞬間單量"}},
                 {kAlertTotalVolume, kCompareAbove, {u"Ttl vol", u"累计总量", u"累計總量"}}};
    std::vector<_USRADAR> out;
    for (const auto& row : kRows) {
        _USRADAR r;
        r.FieldId = row.field;
        r.Compare = row.compare;
        r.setLabel(language == 2052                          ? row.label.simplified
                   : platform::isTraditionalChinese(language) ? row.label.traditional
                                                              : row.label.english);
        out.push_back(r);
    }
    return out;
}

// Complete in the base class adds its groups through this override, so they get their alert and
// registration rows too.
bool UserComRadar::AddGroup(const char16_t* name)
{
    if (!UserCom::AddGroup(name))
        return false;
    alerts_.emplace_back();
    registrations_.emplace_back();
    return true;
}

bool UserComRadar::DeleteGroup(std::uint16_t group)
{
    UserCom::DeleteGroup(group);
    // While the base class loads a file, both vectors are already empty; dropping a surplus group
    // then takes the clearing branch, which changes nothing.
    if (group < alerts_.size()) {
        alerts_.erase(alerts_.begin() + group);
        registrations_.erase(registrations_.begin() + group);
    } else {
        alerts_.clear();
        registrations_.clear();
    }
    return true;
}

bool UserComRadar::DeleteSymbol(std::uint16_t item, std::uint16_t group)
{
    if (!UserCom::DeleteSymbol(item, group))
        return false;
    // The registration is not closed here: the editor has closed them all while it is open.
    if (group < alerts_.size() && item < alerts_[group].size()) {
        alerts_[group].erase(alerts_[group].begin() + item);
        registrations_[group].erase(registrations_[group].begin() + item);
    }
    return true;
}

int UserComRadar::AddAlertSymbol(const quonda::SymBaseW* symbol)
{
    // The new commodity always becomes item 0 of group 0, which is where AddCondition puts its
    // conditions. Those calls must therefore come before the next commodity is added.
    const int code = UserCom::AddSymbol(symbol, 0, false);
    if (code == kAdded) {
        alerts_.front().insert(alerts_.front().begin(), Conditions{});
        registrations_.front().insert(registrations_.front().begin(), 0);
    }
    return code;
}

bool UserComRadar::AddCondition(const _USRADAR& condition)
{
    if (alerts_.empty() || alerts_.front().empty())
        return false;
    std::optional<Conditions>& first = alerts_.front().front();
    if (!first)
        first.emplace();
    first->push_back(condition);
    return true;
}

// The pointer leads into the stored lists and must not be kept across adding or removing
// commodities or groups. Null means either a position out of range or a commodity without a list.
UserComRadar::Conditions* UserComRadar::ConditionsOf(int group, int item)
{
    if (group < 0 || item < 0 || group >= static_cast<int>(alerts_.size()) ||
        item >= static_cast<int>(alerts_[static_cast<std::size_t>(group)].size()))
        return nullptr;
    std::optional<Conditions>& list = alerts_[static_cast<std::size_t>(group)][static_cast<std::size_t>(item)];
    return list ? &*list : nullptr;
}

std::int64_t UserComRadar::Registration(int group, int item) const
{
    if (group < 0 || item < 0 || group >= static_cast<int>(registrations_.size()) ||
        item >= static_cast<int>(registrations_[static_cast<std::size_t>(group)].size()))
        return 0;
    return registrations_[static_cast<std::size_t>(group)][static_cast<std::size_t>(item)];
}

// The portfolio decides the shape: when the alert file holds four groups but three were kept, the
// fourth group's conditions are dropped, and surplus items within a group go the same way.
void UserComRadar::mirrorPortfolio()
{
    // One entry per commodity of the portfolio: what the file held where it held it, "no
    // condition list" elsewhere; handles start at 0.
    alerts_.resize(static_cast<std::size_t>(GroupCount()));
    registrations_.assign(static_cast<std::size_t>(GroupCount()), {});
    for (int g = 0; g < GroupCount(); ++g) {
        const std::size_t items = Symbols(g).size();
        alerts_[static_cast<std::size_t>(g)].resize(items);
        registrations_[static_cast<std::size_t>(g)].assign(items, 0);
    }
    index_.clear();
}

bool UserComRadar::SaveFile(const std::u16string& path)
{
    if (!UserCom::SaveFile(path))
        return false;
    QByteArray out;
    appendInt32(out, static_cast<std::int32_t>(alerts_.size()));
    for (const auto& group : alerts_) {
        appendInt32(out, static_cast<std::int32_t>(group.size()));
        for (const std::optional<Conditions>& list : group) {
            // A missing list and an empty one both store 0, so either reads back as an empty list.
            appendInt32(out, list ? static_cast<std::int32_t>(list->size()) : 0);
            if (list)
                for (const _USRADAR& r : *list)
                    out.append(reinterpret_cast<const char*>(&r), kConditionBytes);   // little-endian host
        }
    }
    appendInt32(out, static_cast<std::int32_t>(messages_.size()));
    for (const std::u16string& m : messages_) {
        // The count includes the terminator, which readAlertFile insists on: a message of 5 units
        // stores the count 6 and then 12 bytes.
        appendInt32(out, static_cast<std::int32_t>(m.size() + 1));
        out.append(reinterpret_cast<const char*>(m.c_str()), static_cast<qsizetype>((m.size() + 1) * 2));
    }
    QSaveFile file(q(path + u".ucr"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out);
    return file.commit();
}

// False does not mean that the portfolio is empty: when only the alert file is unreadable, the
// lists stay loaded without conditions.
bool UserComRadar::LoadFile(const std::u16string& path)
{
    const bool loaded = UserCom::LoadFile(path);
    alerts_.clear();
    if (loaded && readAlertFile(path + u".ucr")) {
        mirrorPortfolio();
        return true;
    }
    // Without a readable alert file every commodity is one without conditions (the editor
    // drops them); the messages stay as they were.
    alerts_.clear();
    mirrorPortfolio();
    return false;
}

// Everything is read into locals and moved to the members at the end, so a file that breaks off
// halfway changes neither alerts nor messages.
bool UserComRadar::readAlertFile(const std::u16string& path)
{
    QFile file(q(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    Reader in(data);
    std::vector<std::vector<std::optional<Conditions>>> alerts;
    std::int32_t groups = 0;
    // Four bytes is the least a group can take, namely its own item count.
    if (!in.count(groups, 4))
        return false;
    for (std::int32_t g = 0; g < groups; ++g) {
        std::int32_t items = 0;
        if (!in.count(items, 4))
            return false;
        auto& group = alerts.emplace_back();
        for (std::int32_t i = 0; i < items; ++i) {
            std::int32_t conditions = 0;
            if (!in.count(conditions, kConditionBytes))
                return false;
            Conditions& list = group.emplace_back().emplace(static_cast<std::size_t>(conditions));
            if (!in.bytes(list.data(), conditions * kConditionBytes))
                return false;
        }
    }
    std::deque<std::u16string> messages;
    std::int32_t count = 0;
    if (!in.count(count, 4))
        return false;
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t units = 0;
        if (!in.count(units, 2) || units < 1)
            return false;
        std::u16string text(static_cast<std::size_t>(units), u'\0');
        if (!in.bytes(text.data(), units * 2))
            return false;
        // A text without a terminator rejects the whole file; units after the first terminator are
        // dropped.
        const std::size_t end = text.find(u'\0');
        if (end == std::u16string::npos)
            return false;
        text.resize(end);
        messages.push_back(std::move(text));
    }
    alerts_ = std::move(alerts);
    messages_ = std::move(messages);
    return true;
}

// Takes the present total volume as each entry's new baseline, so trading done while checking was
// off does not count as new. If the feed has no number, the baseline stays at -1 and evaluate
// takes it from a later quote.
void UserComRadar::SetPower(bool on)
{
    power_ = on ? 1 : 0;
    for (RadarIndexEntry& entry : index_) {
        entry.value = -1.0;
        if (entry.handle != 0 && feed_) {
            // GetData takes no handle, so the commodity has to be selected first.
            feed_->SetHandle(entry.handle);
            const double v = feed_->GetData(kAlertTotalVolume);
            if (!std::isnan(v))
                entry.value = v;
        }
    }
}

int UserComRadar::RegisterSymbols(AlertFeed& dataCentre)
{
    // One call for every commodity of every group: the data centre places them all at once.
    std::vector<const quonda::SymBaseW*> symbols;
    for (std::size_t g = 0; g < registrations_.size(); ++g) {
        const std::vector<quonda::SymBaseW>& group = Symbols(static_cast<int>(g));
        for (std::size_t i = 0; i < registrations_[g].size() && i < group.size(); ++i)
            symbols.push_back(&group[i]);
    }
    std::vector<std::int64_t> handles(symbols.size(), 0);
    if (!symbols.empty())
        dataCentre.RegSymbols(symbols, handles.data());
    int count = 0;
    // Runs through the handles in the order the symbols were collected: with groups of 2 and 3,
    // item 0 of group 1 takes handles[2]. Both passes must cover the same entries, or handles
    // would land on the wrong commodities.
    std::size_t at = 0;
    for (std::size_t g = 0; g < registrations_.size(); ++g) {
        const std::size_t n = std::min(registrations_[g].size(), Symbols(static_cast<int>(g)).size());
        for (std::size_t i = 0; i < n; ++i, ++at) {
            registrations_[g][i] = handles[at];
            count += handles[at] != 0 ? 1 : 0;
        }
    }
    BuildIndex();
    return count;
}

void UserComRadar::BuildIndex()
{
    index_.clear();
    for (std::size_t g = 0; g < registrations_.size(); ++g) {
        for (std::size_t i = 0; i < registrations_[g].size(); ++i) {
            RadarIndexEntry entry{static_cast<std::int32_t>(g), static_cast<std::int32_t>(i), registrations_[g][i], -1.0};
            if (entry.handle != 0 && feed_) {
                feed_->SetHandle(entry.handle);
                const double v = feed_->GetData(kAlertTotalVolume);
                if (!std::isnan(v))
                    entry.value = v;
            }
            index_.push_back(entry);
        }
    }
    // CheckAlerts bisects by handle and relies on this order. The stable sort keeps entries with
    // the same handle in group and item order.
    std::stable_sort(index_.begin(), index_.end(),
                     [](const RadarIndexEntry& a, const RadarIndexEntry& b) { return a.handle < b.handle; });
}

// Handle 0 marks a commodity without a registration, so it is neither closed nor counted.
int UserComRadar::CloseRegSymbols(AlertFeed& dataCentre)
{
    int count = 0;
    for (const auto& group : registrations_)
        for (const std::int64_t h : group)
            if (h != 0) {
                dataCentre.CloseSymbol(h);
                ++count;
            }
    return count;
}

const _USRADAR* UserComRadar::CheckAlerts(std::int64_t handle)
{
    if (!power_ || !feed_)
        return nullptr;
    // O(log n) by bisection; a commodity held twice has two entries, and each is evaluated.
    const auto [first, last] = std::equal_range(index_.begin(), index_.end(), RadarIndexEntry{0, 0, handle, 0},
                                                [](const RadarIndexEntry& a, const RadarIndexEntry& b) { return a.handle < b.handle; });
    if (first == last)
        return nullptr;
    feed_->SetHandle(handle);
    // Trimmed before evaluation, so the messages of this quote can take the queue past
    // kMessageLimit for a while.
    while (messages_.size() > kMessageLimit)
        messages_.pop_front();
    QuoteFields quote(*feed_);
    // Only the last condition reached is returned; the messages cover the others.
    const _USRADAR* fired = nullptr;
    for (auto it = first; it != last; ++it)
        if (const _USRADAR* r = evaluate(*it, quote))
            fired = r;
    return fired;
}

// Asks the feed once per field, so conditions sharing a field compare the same value. Once kKept
// fields are held, further ones are read afresh each time.
double UserComRadar::QuoteFields::get(std::int16_t field)
{
    for (std::size_t i = 0; i < count_; ++i)
        if (fields_[i] == field)
            return values_[i];
    const double v = feed_.GetData(field);
    if (count_ < kKept) {
        fields_[count_] = field;
        values_[count_++] = v;
    }
    return v;
}

const _USRADAR* UserComRadar::evaluate(RadarIndexEntry& entry, QuoteFields& quote)
{
    // The first quote after registration or switching on only takes the baseline.
    if (!(entry.value >= 0)) {
        // A NaN stored here fails the test above again, so the baseline is retried at the next
        // quote.
        entry.value = quote.get(kAlertTotalVolume);
        return nullptr;
    }
    // An unchanged total means no new trade. The baseline is not moved on afterwards: from 1000, a
    // quote at 1000 ends here, while one at 1005 goes on, and so does a repeat at 1005.
    if (quote.get(kAlertTotalVolume) == entry.value)
        return nullptr;
    // Truncation lets a mark of 2.4 pass as 2; NaN differs from 2 and ends here.
    if (std::trunc(quote.get(kAlertTradeMark)) != 2)
        return nullptr;
    Conditions* conditions = ConditionsOf(entry.group, entry.item);
    if (!conditions)
        return nullptr;
    const _USRADAR* fired = nullptr;
    std::u16string name;
    bool named = false;
    for (_USRADAR& r : *conditions) {
        // A condition fires once: a trigger time above 0 keeps it out until it is reset. The time
        // is part of the saved record, so this holds across a save and a load.
        if (!r.HasThreshold() || r.FieldId == -1 || r.TriggerTime > 0)
            continue;
        const double x = quote.get(r.FieldId);
        if (std::isnan(x))
            continue;
        // Above and below are strict: above 100 stays quiet at exactly 100 and fires at 100.5.
        // Equality compares the doubles exactly.
        const bool reached = (r.Compare == kCompareEqual && x == r.Threshold) ||
                             (r.Compare == kCompareAbove && x > r.Threshold) ||
                             (r.Compare == kCompareBelow && x < r.Threshold);
        if (!reached)
            continue;
        // When set, clock_ replaces the system clock. Its result must be above 0, or the condition
        // would not count as fired.
        r.TriggerTime = clock_ ? clock_() : static_cast<std::int64_t>(std::time(nullptr));
        if (!named) {
            name = feed_->GetName();
            named = true;
        }
        messages_.push_back(FormatMessage(r.TriggerTime, name, r));
        fired = &r;
    }
    return fired;
}

// Month to second are taken in local time: 9 March at 14:05:07 for a commodity named ABC starts
// the message with 03/09 14:05:07[ABC].
std::u16string UserComRadar::FormatMessage(std::int64_t time, const std::u16string& name, const _USRADAR& condition) const
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    // The format's five numbers and three texts, in their order.
    const std::u16string format = formats_.GetText(0);
    const std::u16string numbers[] = {twoDigits(local.tm_mon + 1), twoDigits(local.tm_mday), twoDigits(local.tm_hour),
                                      twoDigits(local.tm_min), twoDigits(local.tm_sec)};
    const std::u16string texts[] = {name, condition.label(), condition.condition()};
    std::u16string out;
    std::size_t number = 0, text = 0;
    // Adding 4 or 1 to i, plus the loop's own step, skips a whole placeholder. Inserted texts go
    // straight to the output and are not searched, so a %s inside a name stays as it is.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 5, u"%0.2d") == 0 && number < std::size(numbers)) {
            out += numbers[number++];
            i += 4;
        } else if (format.compare(i, 2, u"%s") == 0 && text < std::size(texts)) {
            out += texts[text++];
            i += 1;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace tessel
