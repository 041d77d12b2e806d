#pragma once
// The spreadsheet link's two tables: the 37 fields a sheet column may carry (each with its
// captions in the interface languages, its short names, its number and its quote field code)
// and the 8 words an order row may be typed with. Both are language text tables with eight
// keys per entry, so a caption typed in any of the eight forms is found by one scan.

#include "basic/langtext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plotrix::dde {

// Quote field codes with a meaning of their own to the link.
constexpr int32_t kNotWritten = -1;   // a column whose caption is unknown, or a row without symbol
constexpr int32_t kNameField = 0;
constexpr int32_t kCodeField = 331;
constexpr int32_t kChangePercentField = 19;
constexpr int32_t kStrikeField = 2001;
constexpr int32_t kOrderColumns = 10000; // this and above: order columns, never written
constexpr int32_t kSideColumn = 10001, kVolumeColumn = 10002, kPriceColumn = 10003, kTypeColumn = 10004;

// The cell kind a quote field code gives (the quote cell's kinds: price, integer, time, text).
uint8_t CellKindOf(int32_t fieldCode);

class FieldTable {
public:
    static constexpr int kEntries = 37;
    static constexpr int kCode = 0;
    FieldTable();
    // The entry whose eight texts hold `text` exactly; nothing when none does.
    std::optional<int> Find(std::u16string_view text) const;
    // The entry's caption in the interface language (English for a language the table lacks).
    std::u16string Caption(int entry);
    int32_t FieldCode(int entry) const;
    // The entry of a quote field code; nothing when none has it.
    std::optional<int> EntryOfCode(int32_t fieldCode) const;

private:
    KtLangText texts_;
};

class OrderWords {
public:
    static constexpr int kEntries = 8;
    static constexpr int kBuy = 0, kSell = 1;
    OrderWords();
    std::optional<int> Find(std::u16string_view text) const;
    // What OnDDETrading carries for the entry: "B" or "S" for the sides, the order type's word.
    static std::u16string_view PassedAs(int entry);

private:
    KtLangText texts_;
};

} // namespace plotrix::dde
