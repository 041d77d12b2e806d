#pragma once
// Indicator parameter records and the parameter store of one indicator pane. The store's file is
// the raw image of its records: 80 bytes each, no header.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace plotrix {

#pragma pack(push, 1)
struct _INDPARAM {
    int16_t IndId = 0;
    int16_t ParamNo = 0;
    char16_t Name[15] = {};   // zero-terminated UTF-16
    uint8_t Reserved[30] = {};
    float Default = 0;
    float Upper = 0;
    float Lower = 0;
    float Value = 0;          // used truncated toward zero
};
#pragma pack(pop)
static_assert(sizeof(_INDPARAM) == 80);
static_assert(offsetof(_INDPARAM, Name) == 4);
static_assert(offsetof(_INDPARAM, Reserved) == 34);
static_assert(offsetof(_INDPARAM, Default) == 64);
static_assert(offsetof(_INDPARAM, Value) == 76);

// One row of a pane's default table.
struct ParamDefault {
    int16_t IndId;
    int16_t ParamNo;
    const char16_t* Name;
    float Default;
    float Lower;
    float Upper;
};

// A record built from a default row: Default = Value = the default.
_INDPARAM makeParam(const ParamDefault& d);

class IndParamSet {
public:
    // Appends a copy unless a record with the same (IndId, ParamNo) is already there.
    void Add(const _INDPARAM& p);
    // Copies the records of one indicator, in store order, into the selection; null when none.
    const _INDPARAM* Select(int16_t indId);
    // Overwrites the stored record of the same (IndId, ParamNo); false when there is none or the
    // given record breaks Lower <= Default <= Upper or Lower <= Value <= Upper.
    bool Update(const _INDPARAM& p);
    // Writes every record to the file (through a temporary file renamed into place).
    bool SaveFile(const std::filesystem::path& path) const;
    // Replaces the records by those of the file (length / 80 of them; a trailing partial record
    // is ignored). False, store unchanged, when the file cannot be read or is larger than 16 MiB.
    // When a default table is given, the records are checked against it (see conform()).
    bool LoadFile(const std::filesystem::path& path, std::span<const ParamDefault> defaults = {});
    void Free();

    // Brings loaded records into line with the pane's default table: bounds and default come
    // from the table; the value is made a whole number within the bounds (a value that is not a
    // number, or of a parameter whose bounds are equal, becomes the default); names are
    // zero-terminated; records of a known indicator with an unknown parameter number and repeated
    // (IndId, ParamNo) pairs are dropped. Records of unknown indicators stay (never selected).
    void conform(std::span<const ParamDefault> defaults);

    std::span<const _INDPARAM> all() const { return m_All; }
    std::span<const _INDPARAM> selection() const { return m_Sel; }
    int32_t allCount() const { return static_cast<int32_t>(m_All.size()); }
    int32_t selCount() const { return static_cast<int32_t>(m_Sel.size()); }

    // Parameter values of one indicator as the calculations read them (Value truncated).
    std::vector<int32_t> values(int16_t indId);

private:
    std::vector<_INDPARAM> m_All;
    std::vector<_INDPARAM> m_Sel;
};

// Value of a record as an integer: truncated toward zero, saturated to the 32-bit range, 0 for NaN.
int32_t paramInt(float v);

} // namespace plotrix
