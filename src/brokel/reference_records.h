#pragma once
// The rows of the order server's reference tables: the binary records of "Relation.dat" and
// the symbol-table files (byte-exact, little-endian) and the rows of the market-category and
// field-reference lists.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

struct TickRow;

#pragma pack(push, 1)
struct ClassRowRecord {
    uint16_t mExch;
    uint16_t sExch;
    char Symbol[20];
    char Name[20];
    uint16_t Carry;
    uint8_t op;
    uint8_t dp;
    uint8_t np;
    uint8_t zero[3];
    int32_t Type;
    int32_t Ratio;
    int32_t Date;
    char ExchName[20];
    char Currency[20];
    int32_t Ordinal;
    int32_t LegCount; // in the file: the legs that follow
};
static_assert(sizeof(ClassRowRecord) == 112);

struct ClassLeg {
    int16_t First;
    int16_t Second;
    char Code[20];
    double Factor;
};
static_assert(sizeof(ClassLeg) == 32);

struct SymbolRowRecord {
    uint16_t mExch;
    uint16_t sExch;
    char Symbol[20];
    uint32_t Date;
    uint32_t EndDate;
    int32_t ClassNo;
    int32_t Unit;
    char Name[40];
    char Product[24];
    double Prices[6];
    char Delivery[32];
    char ExchCode[32];
    char FurtherCode[32];
    uint8_t zero1[992];
    char FurtherText[32];
    uint32_t ClassLink; // in memory only; cleared in the file
    uint32_t TickLink;  // in memory only; cleared in the file
    uint32_t zero2;
    char ShortCode[4];
    char Code7[8];
    uint16_t zero3;
    uint8_t zero4[6];
};
static_assert(sizeof(SymbolRowRecord) == 1304);
static_assert(offsetof(SymbolRowRecord, Prices) == 104 && offsetof(SymbolRowRecord, FurtherText) == 1240 &&
              offsetof(SymbolRowRecord, ShortCode) == 1284);
#pragma pack(pop)
static_assert(std::endian::native == std::endian::little, "the reference files are little-endian");

// Copies text into a fixed field, cut so that the terminating zero always fits.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
    const std::size_t n = std::min(text.size(), N - 1);
    if (n != 0) std::memcpy(field, text.data(), n); // an empty view may carry no pointer at all
    std::memset(field + n, 0, N - n);
}
// A fixed field as text, never past the field.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}
// Makes a field read from a file end within itself.
template <std::size_t N>
void terminateField(char (&field)[N]) {
    field[N - 1] = '\0';
}

struct ClassRow {
    ClassRowRecord rec{};
    std::vector<ClassLeg> legs;
};

struct SymbolRow {
    SymbolRowRecord rec{};
    std::string key; // "%04X%-20s%04X" of main exchange, symbol code and sub exchange
    const ClassRow* classRow = nullptr;
    const TickRow* tickRow = nullptr;
};

struct ExchCateRow {
    int32_t Number = 0;
    int32_t SubNumber = 0;
    uint16_t MainExch = 0;
    uint16_t SubExch = 65535;
    std::string Comn, Clsn, Name, OType, Fordt; // up to 127 characters each
    int32_t Seq = 0;
    std::string Stamp;
    bool Valid = false;
    bool Fresh = false;
};

struct FieldRefRow {
    int32_t Group = 0;
    int32_t RefGroup = -1;
    std::string ClassCode; // up to 31 characters
    std::string Code;      // up to 127
    std::string Name;      // up to 127
    int32_t Seq = 0;
    int32_t Valid = 0;
};

} // namespace brokel
