/*
 * Builds a list of record keys from a record source and serves lookups on it. LoadKeys replaces
 * the list with the enabled records of accepted types, ordered by sequence number, and tells the
 * caller whether the result differs from the list before. Field and Find work on that list, so
 * positions hold only until the next LoadKeys.
 */
#include "tessel/watchlist/top_req_key_list.h"


#include "quonda/drivers/cdquonda.h"
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace tessel {

std::u16string QuondaRecords::FindKey(const std::u16string& prefix) { return quonda_.FindKey(prefix); }

std::u16string QuondaRecords::Field(const std::u16string& key, const std::u16string& field)
{
    return quonda_.GetDataInfo(key, field, u',', u'=');
}

std::u16string _STOPREQ::key() const
{
    const char16_t* end = std::find(std::begin(Key), std::end(Key), u'\0');
    return std::u16string(Key, end);
}

bool TopReqKeyList::LoadKeys()
{
    std::vector<_STOPREQ> before = std::move(list_);
    list_.clear();
    const auto changed = [&] {
        return !std::equal(before.begin(), before.end(), list_.begin(), list_.end(),
                           [](const _STOPREQ& a, const _STOPREQ& b) { return a.Seq == b.Seq && a.key() == b.key(); });
    };
    // Without a source the list ends up empty, which counts as a change only if it held entries
    // before.
    if (!records_)
        return changed();
    const std::u16string answer = records_->FindKey(u"009-013");
    for (const QString& piece : QString::fromStdU16String(answer).split(u'\n', Qt::SkipEmptyParts)) {
        const std::u16string key = piece.toStdU16String();
        const std::u16string seq = records_->Field(key, u"seq");
        const std::u16string ctype = records_->Field(key, u"ctype");
        if (seq.empty() || records_->Field(key, u"enable") != u"1" ||
            (ctype != u"1" && ctype != u"3" && ctype != u"5"))
            continue;
        _STOPREQ entry;
        // At most one unit less than the array is copied, so an overlong key is cut.
        std::copy_n(key.begin(), std::min(key.size(), std::size(entry.Key) - 1), entry.Key);
        entry.Seq = static_cast<std::int32_t>(std::atoll(QString::fromStdU16String(seq).toLatin1().constData()));
        list_.push_back(entry);
    }
    // Numbers compare as unsigned, so a Seq of -1 counts as 4294967295 and sorts last. Equal
    // numbers keep the order of the answer.
    std::stable_sort(list_.begin(), list_.end(), [](const _STOPREQ& a, const _STOPREQ& b) {
        return static_cast<std::uint32_t>(a.Seq) < static_cast<std::uint32_t>(b.Seq);
    });
    return changed();
}

std::u16string TopReqKeyList::Field(int i, const std::u16string& field) const
{
    if (!records_ || i < 0 || i >= GetCount())
        return {};
    return records_->Field(list_[static_cast<std::size_t>(i)].key(), field);
}

int TopReqKeyList::Find(std::u16string_view key) const
{
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].key() == key)
            return static_cast<int>(i);
    return -1;
}

} // namespace tessel
