#pragma once
// UserComRadar: the alert ("radar") watch lists. A watch list in the sense of UserCom whose
// commodities each carry a list of alert conditions, with the quote registration that feeds
// them, an index from registration handle to commodity sorted by handle, the alert messages so
// far (oldest first) and two switches: alerts on, sound on.
//
// On every real-time quote the frame asks CheckAlerts whether a condition of that commodity
// is reached. A condition that fires writes a message, records its time and stays silent until
// it is re-armed (its trigger time set back to 0); the time is kept in the alert file, so a
// fired condition stays fired across restarts.
//
// The alert file sits beside the portfolio file (path + ".ucr"), little-endian, no header:
//   int32 G; per group int32 S; per commodity int32 C and C 632-byte conditions;
//   int32 K; per message int32 L (UTF-16 units with the NUL) and L units.
// The reader checks every count and length against the bytes left before it reads, and
// refuses the whole file otherwise; the writer writes a temporary file and renames it, so a
// failed save keeps the old file.
//
// Invariant: the alert lists and the registration lists mirror the portfolio's groups and
// commodities one to one. A commodity whose condition list the file did not hold is marked
// as having none; the alert editor drops such commodities when it lists them.
//
// All access happens on the UI thread.

#include "basic/langtext.h"
#include "tessel/watchlist/user_com.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

#pragma pack(push, 1)
// One alert condition, stored byte for byte in the alert file.
struct _USRADAR {
    char16_t Label[20] = {};       // the condition's name, NUL-terminated, at most 19 characters
    char16_t Condition[20] = {};   // the threshold as typed, NUL-terminated
    char16_t Sound[260] = {};      // a wave file; empty: the system's alert sound
    std::int16_t FieldId = -1;     // quote field; -1: none
    std::uint8_t Padding1[6] = {};
    double Threshold;              // all bits set (a NaN): not set
    std::uint8_t Compare = 0;      // 0 equal, 1 greater than, 2 less than
    std::uint8_t Padding2[7] = {};
    std::int64_t TriggerTime = 0;  // seconds since 1970 UTC; 0: armed

    _USRADAR();
    static double NoThreshold();
    bool HasThreshold() const;
    std::u16string label() const;
    std::u16string condition() const;
    std::u16string sound() const;
    void setLabel(std::u16string_view text);
    void setCondition(std::u16string_view text);
    void setSound(std::u16string_view text);
};
#pragma pack(pop)
static_assert(sizeof(_USRADAR) == 632);
static_assert(offsetof(_USRADAR, FieldId) == 600 && offsetof(_USRADAR, Threshold) == 608 &&
              offsetof(_USRADAR, Compare) == 616 && offsetof(_USRADAR, TriggerTime) == 624);

// One index entry (24 bytes): where a registration's commodity sits, and its baseline of total
// volume.
struct RadarIndexEntry {
    std::int32_t group = 0;
    std::int32_t item = 0;
    std::int64_t handle = 0;
    double value = -1.0;   // field 8 at the baseline; -1: none yet
};

// Quote fields the conditions use.
enum AlertField : std::int16_t {
    kAlertLast = 4, kAlertTotalVolume = 8, kAlertTradeVolume = 10, kAlertChangePercent = 19, kAlertTradeMark = 20
};
enum AlertCompare : std::uint8_t { kCompareEqual = 0, kCompareAbove = 1, kCompareBelow = 2 };

// What the alerts read of the data centre: registrations, and one registration's fields
// through the QuoteAux object. The frame gives the real one; tests and benchmarks may give
// another.
class AlertFeed {
public:
    virtual ~AlertFeed() = default;
    // The registration handle, 0 when it failed.
    virtual std::int64_t RegSymbol(const quonda::SymBaseW& symbol) = 0;
    // Registers every symbol, handles[i] for symbols[i] (0 when it failed): one RegSymbol each
    // unless the feed has a batch call.
    virtual void RegSymbols(const std::vector<const quonda::SymBaseW*>& symbols, std::int64_t* handles)
    {
        for (std::size_t i = 0; i < symbols.size(); ++i)
            handles[i] = RegSymbol(*symbols[i]);
    }
    virtual void CloseSymbol(std::int64_t handle) = 0;
    // Points the field reads at a registration.
    virtual void SetHandle(std::int64_t handle) = 0;
    // A field of the registration set; NaN when it has none.
    virtual double GetData(std::int16_t field) = 0;
    virtual std::u16string GetName() = 0;
};

class UserComRadar : public UserCom {
public:
    static constexpr std::size_t kMessageLimit = 200;
    using Conditions = std::vector<_USRADAR>;

    UserComRadar();

    bool AddGroup(const char16_t* name) override;
    bool DeleteGroup(std::uint16_t group) override;
    bool DeleteSymbol(std::uint16_t item, std::uint16_t group) override;
    // The portfolio file at path, then the alert file at path + ".ucr".
    bool SaveFile(const std::u16string& path) override;
    bool LoadFile(const std::u16string& path) override;

    // Into group 0 at the front, with no conditions yet (UserCom::AddSymbol's codes).
    int AddAlertSymbol(const quonda::SymBaseW* symbol);
    // Appends to the conditions of group 0's first commodity; false without one.
    bool AddCondition(const _USRADAR& condition);
    // The six standard conditions of a new alert commodity, labels in the language given.
    static std::vector<_USRADAR> StandardConditions(std::uint16_t language);

    // The field reads of CheckAlerts, SetPower and BuildIndex go to this feed (null: none).
    void SetFeed(AlertFeed* feed) { feed_ = feed; }
    // Alerts on or off; every index entry takes a fresh baseline.
    void SetPower(bool on);
    bool Power() const { return power_ != 0; }
    void SetSoundPower(bool on) { soundPower_ = on ? 1 : 0; }
    bool SoundPower() const { return soundPower_ != 0; }
    // Registers every commodity (a failed one keeps handle 0), then BuildIndex; the number
    // registered.
    int RegisterSymbols(AlertFeed& dataCentre);
    void BuildIndex();
    // Closes every registration; the handles stay until the next RegisterSymbols.
    int CloseRegSymbols(AlertFeed& dataCentre);
    // The conditions of a registration's commodity reached by this quote: the last one that
    // fired, or null. Each firing appends a message.
    const _USRADAR* CheckAlerts(std::int64_t handle);

    // The alert lists: a commodity's conditions, null when it has none.
    Conditions* ConditionsOf(int group, int item);
    const std::vector<RadarIndexEntry>& Index() const { return index_; }
    std::int64_t Registration(int group, int item) const;
    std::deque<std::u16string>& Messages() { return messages_; }
    const std::deque<std::u16string>& Messages() const { return messages_; }

    // The time a firing records (seconds since 1970 UTC); the system clock unless set.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    // The message of a firing, in the interface language of the store.
    std::u16string FormatMessage(std::int64_t time, const std::u16string& name, const _USRADAR& condition) const;

private:
    // The fields of the quote being checked, each read from the feed once however many
    // conditions use it (a field read goes through the data centre's object interface and
    // costs more than a condition's test). The conditions use five fields; a sixth and later
    // distinct field is read every time it is asked.
    class QuoteFields {
    public:
        explicit QuoteFields(AlertFeed& feed) : feed_(feed) {}
        double get(std::int16_t field);

    private:
        static constexpr std::size_t kKept = 8;
        AlertFeed& feed_;
        std::array<std::int16_t, kKept> fields_{};
        std::array<double, kKept> values_{};
        std::size_t count_ = 0;
    };

    void mirrorPortfolio();
    bool readAlertFile(const std::u16string& path);
    const _USRADAR* evaluate(RadarIndexEntry& entry, QuoteFields& quote);

    mutable KtLangText formats_;
    std::uint8_t power_ = 0;
    std::uint8_t soundPower_ = 0;
    std::vector<std::vector<std::optional<Conditions>>> alerts_;
    std::vector<std::vector<std::int64_t>> registrations_;
    std::vector<RadarIndexEntry> index_;
    std::deque<std::u16string> messages_;
    AlertFeed* feed_ = nullptr;
    std::function<std::int64_t()> clock_;
};

} // namespace tessel
