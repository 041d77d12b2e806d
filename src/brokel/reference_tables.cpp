// Reference tables: lookups, links between symbol, class and tick-size rows, download merges
// and what the lookup exports read.
#include "brokel/reference_data.h"

#include "brokel/profile_file.h"
#include "brokel/session_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brokel {

namespace {
constexpr std::size_t kNameSize = sizeof(SymbolRowRecord::Name);
} // namespace

// For codes of up to 20 characters the parts have fixed widths: 2, "ABC" and 3 give "0002ABC", 17
// spaces and "0003". Keys therefore sort by code and then sExch, and the key made with kAny, which
// stops after the code, is a prefix of every key for that code.
std::string symbolKey(uint16_t mExch, std::string_view code, uint16_t sExch) {
    char key[64];
    const std::string text(code.substr(0, sizeof(SymbolRowRecord::Symbol) - 1));
    int n = std::snprintf(key, sizeof key, "%04X%-20s", mExch, text.c_str());
    if (sExch != ReferenceData::kAny) n += std::snprintf(key + n, sizeof key - static_cast<std::size_t>(n), "%04X", sExch);
    return std::string(key, static_cast<std::size_t>(n));
}

// Binary search, so symbols_[mExch] must stay sorted by key. On a miss, position is the index
// where such a row belongs, or -1 when mExch is out of range or the table is empty. With kAny the
// first row holding the code is found, whatever its sExch.
SymbolRow* ReferenceData::findSymbolRow(uint16_t mExch, uint16_t sExch, std::string_view code, int* position) {
    if (position) *position = -1;
    if (mExch >= kExchanges) return nullptr;
    auto& table = symbols_[mExch];
    if (table.empty()) return nullptr;
    const std::string key = symbolKey(mExch, code, sExch);
    // Compared on as much of the row's key as the sought key names.
    const auto less = [&](const std::unique_ptr<SymbolRow>& row, const std::string& k) {
        return std::string_view(row->key).substr(0, k.size()) < k;
    };
    const auto it = std::lower_bound(table.begin(), table.end(), key, less);
    const int at = static_cast<int>(it - table.begin());
    if (position) *position = at;
    if (it != table.end() && std::string_view((*it)->key).substr(0, key.size()) == key) return it->get();
    return nullptr;
}

// When both searches miss, no row has this code at all, so the position left by the second search
// is also the right place for a full key.
SymbolRow* ReferenceData::findSymbolRowOrAny(uint16_t mExch, uint16_t sExch, std::string_view code, int* position) {
    SymbolRow* row = findSymbolRow(mExch, sExch, code, position);
    if (!row && sExch != kAny) row = findSymbolRow(mExch, kAny, code, position);
    return row;
}

// A row with the same code under another sExch counts as found and is returned unchanged, its date
// included. The result is null when mExch is out of range.
SymbolRow* ReferenceData::findOrAddSymbolRow(uint16_t mExch, uint16_t sExch, std::string_view code, uint32_t date) {
    int position = -1;
    SymbolRow* row = findSymbolRowOrAny(mExch, sExch, code, &position);
    return row ? row : addSymbolRow(position, mExch, sExch, code, date);
}

// The position must come from a lookup with the table unchanged since, or the sort order that
// findSymbolRow needs is lost.
SymbolRow* ReferenceData::addSymbolRow(int position, uint16_t mExch, uint16_t sExch, std::string_view code, uint32_t date) {
    if (mExch >= kExchanges) return nullptr;
    auto row = std::make_unique<SymbolRow>();
    row->rec.mExch = mExch;
    row->rec.sExch = sExch;
    setField(row->rec.Symbol, code);
    setField(row->rec.Name, fieldText(row->rec.Symbol));
    setField(row->rec.Product, "-");
    row->rec.Date = date;
    row->key = symbolKey(mExch, fieldText(row->rec.Symbol), sExch);
    auto& table = symbols_[mExch];
    SymbolRow* added = row.get();
    if (position < 0 || static_cast<std::size_t>(position) > table.size()) table.push_back(std::move(row));
    else table.insert(table.begin() + position, std::move(row));
    return added;
}

ClassRow* ReferenceData::findClassRow(uint16_t mExch, uint16_t sExch, std::string_view code) {
    for (const auto& row : classRows_)
        if (row->rec.mExch == mExch && (sExch == kAny || row->rec.sExch == sExch) &&
            (code == "-" || fieldText(row->rec.Symbol) == code))
            return row.get();
    return nullptr;
}

// An empty class code on either side matches any class, but only an empty code argument, not an
// empty Code in the row, acts as a wildcard. The first match wins, so row order decides between a
// general and a specific row.
FieldRefRow* ReferenceData::findFieldRef(int group, std::string_view classCode, std::string_view code) {
    for (const auto& row : fieldRefs_)
        if (row->Group == group && (row->ClassCode.empty() || classCode.empty() || row->ClassCode == classCode) &&
            (code.empty() || row->Code == code))
            return row.get();
    return nullptr;
}

ExchCateRow* ReferenceData::findExchCate(int number, int subNumber, std::string_view comn) {
    for (const auto& row : exchCates_)
        if (row->Number == number && row->SubNumber == subNumber && (comn.empty() || row->Comn == comn)) return row.get();
    return nullptr;
}

// A symbol belongs to a class when its code begins with the class code or its Product equals it,
// so class "ABC" takes "ABC18000A4". Each match overwrites classRow, so the last matching class
// wins, and a symbol without a match keeps its earlier link. The links are bare pointers to rows
// that classRows_ owns.
void ReferenceData::linkClassRows(uint16_t mExch, bool named) {
    // O(classes x symbols of their exchange): a few hundred classes over at most some ten
    // thousand symbols, once per finished download.
    for (const auto& cls : classRows_) {
        const uint16_t m = cls->rec.mExch;
        if ((mExch != kAny && m != mExch) || m >= kExchanges) continue;
        const std::string_view code = fieldText(cls->rec.Symbol);
        for (const auto& symbol : symbols_[m]) {
            const SymbolRowRecord& r = symbol->rec;
            if (r.mExch != m) continue;
            if (!(r.sExch == cls->rec.sExch || r.sExch == kAny || cls->rec.sExch == kAny)) continue;
            const std::string_view symbolCode = fieldText(r.Symbol);
            if (symbolCode.substr(0, code.size()) != code && fieldText(r.Product) != code) continue;
            symbol->classRow = cls.get();
            if (m == 2 && named) buildSymbolName(*symbol, *cls);
        }
    }
}

void ReferenceData::linkTickRows(const TradeInfoTable& table) {
    for (auto& exchange : symbols_)
        for (auto& symbol : exchange)
            symbol->tickRow = table.findTickRow(symbol->rec.Date, symbol->rec.mExch, symbol->rec.ClassNo);
}

// Only rows with mExch 2 get a built name, and an sExch outside the cases leaves Name as it was.
void ReferenceData::buildSymbolName(SymbolRow& symbol, const ClassRow& cls) {
    SymbolRowRecord& r = symbol.rec;
    if (r.mExch != 2) return;
    const std::string name(fieldText(cls.rec.Name));
    const std::string_view delivery = fieldText(r.Delivery);
    const std::string_view code = fieldText(r.Symbol);
    // substr throws when the start lies past the end, so the start is clamped and a short text
    // adds nothing.
    const auto from = [](std::string_view text, std::size_t at) { return std::string(text.substr(std::min(at, text.size()))); };
    const auto charAt = [](std::string_view text, std::size_t at) { return at < text.size() ? std::string(1, text[at]) : std::string(); };
    std::string built;
    switch (r.sExch) {
    case 2:
    case 6:
        built = name + from(delivery, 4);
        break;
    case 3: {
        // The strike is read from characters 3 to 7 of the code, and character 8 picks the side:
        // with op 0, delivery "202401" and code "ABC18000A4" the name gets "01-18000Call". A
        // letter from 'M' on, or a code of eight characters or fewer, gives Put.
        const double strike = static_cast<double>(leadingNumber(code.substr(std::min<std::size_t>(3, code.size()), 5))) *
                              std::pow(10.0, cls.rec.op);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(cls.rec.op), strike);
        built = name + from(delivery, 4) + "-" + text + (code.size() > 8 && code[8] < 'M' ? "Call" : "Put");
        break;
    }
    case 5:
    case 7:
        // Delivery "202403/202404" gives "03-04": characters 4 and 5, then everything from
        // character 11.
        built = name + charAt(delivery, 4) + charAt(delivery, 5) + "-" + from(delivery, 11);
        break;
    default:
        return;
    }
    setField(r.Name, std::string_view(built).substr(0, kNameSize - 1));
}

// First step of three: this clears the marks, mergeExchCate sets Fresh on each row received, and
// finishExchCate stamps the fresh rows and leaves the others in the list as invalid.
void ReferenceData::beginExchCate() {
    for (auto& row : exchCates_) row->Valid = row->Fresh = false;
}

// A known row is overwritten in place, so pointers to it stay good and Valid takes the incoming
// row's value.
ExchCateRow& ReferenceData::mergeExchCate(const ExchCateRow& row) {
    ExchCateRow* found = findExchCate(row.Number, row.SubNumber, row.Comn);
    if (!found) {
        exchCates_.push_back(std::make_unique<ExchCateRow>());
        found = exchCates_.back().get();
    }
    *found = row;
    found->Fresh = true;
    return *found;
}

void ReferenceData::finishExchCate(std::string_view serial) {
    exchCateSN.assign(serial.substr(0, 15));
    for (auto& row : exchCates_) {
        if (row->Fresh) row->Stamp = exchCateSN;
        else row->Valid = false;
        row->Fresh = false;
    }
}

FieldRefRow& ReferenceData::mergeFieldRef(const FieldRefRow& row) {
    FieldRefRow* found = findFieldRef(row.Group, row.ClassCode, row.Code);
    if (!found) {
        fieldRefs_.push_back(std::make_unique<FieldRefRow>());
        found = fieldRefs_.back().get();
    }
    *found = row;
    return *found;
}

void ReferenceData::finishFieldRef(std::string_view serial) { fieldRefSN.assign(serial.substr(0, 15)); }

ClassRow& ReferenceData::appendClassRow() {
    classRows_.push_back(std::make_unique<ClassRow>());
    return *classRows_.back();
}

// The row for the exact sExch is preferred, then one of the main exchange with SubNumber -1. A row
// whose field is empty is passed over, so it cannot hide the general one. The pointer leads into
// the row's own string and lasts only until that row changes.
const char* ReferenceData::exchCateText(uint16_t mExch, uint16_t sExch, std::string ExchCateRow::*field) const {
    for (const auto& row : exchCates_)
        if (row->MainExch == mExch && row->SubExch == sExch && !((*row).*field).empty()) return ((*row).*field).c_str();
    for (const auto& row : exchCates_)
        if (row->MainExch == mExch && row->SubNumber == -1 && !((*row).*field).empty()) return ((*row).*field).c_str();
    return nullptr;
}

const char* ReferenceData::oTypeString(uint16_t mExch, uint16_t sExch) const {
    return exchCateText(mExch, sExch, &ExchCateRow::OType);
}

const char* ReferenceData::fordtString(uint16_t mExch, uint16_t sExch) const {
    return exchCateText(mExch, sExch, &ExchCateRow::Fordt);
}

// The result looks like "Fordt@F;Name@N;FieldRef@A:1|B:2|", where the pairs are Name and Code of
// the rows whose Group equals the found row's RefGroup. RefGroup -1 leaves out the FieldRef part,
// and an unknown code gives an empty string.
std::string ReferenceData::fordtFieldRef(std::string_view fordt) const {
    const FieldRefRow* found = nullptr;
    for (const auto& row : fieldRefs_)
        if (row->Code == fordt) {
            found = row.get();
            break;
        }
    if (!found) return {};
    std::string text = "Fordt@" + std::string(fordt) + ";Name@" + found->Name + ";";
    if (found->RefGroup != -1) {
        text += "FieldRef@";
        for (const auto& row : fieldRefs_)
            if (row->Group == found->RefGroup) text += row->Name + ":" + row->Code + "|";
    }
    return text;
}

// An mExch of -1 accepts any exchange. The first matching class is used, and snprintf cuts the
// text at 511 bytes.
std::string ReferenceData::snorInfo(int mExch, std::string_view symbol) const {
    for (const auto& row : classRows_) {
        const ClassRowRecord& r = row->rec;
        if (fieldText(r.Symbol) != symbol || (mExch != -1 && r.mExch != mExch)) continue;
        char text[512];
        std::snprintf(text, sizeof text,
                      "mExch@%d;sExch@%d;Symbol@%s;Name@%s;Carry@%d;op@%d;dp@%d;np@%d;Type@%d;Ratio@%d;ExchName@%s;"
                      "Currency@%s;",
                      r.mExch, r.sExch, r.Symbol, r.Name, r.Carry, r.op, r.dp, r.np, r.Type, r.Ratio, r.ExchName,
                      r.Currency);
        return text;
    }
    return {};
}

} // namespace brokel
