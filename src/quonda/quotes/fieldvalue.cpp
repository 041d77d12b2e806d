#include "quonda/quotes/fieldvalue.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace quotes {

namespace {

// The position of field id in table kind through the index map; -1 when it has none.
int PositionOf(const _REGQUOTE* reg, int kind, int id)
{
    if (id < 0 || id >= reg->IndexLength[kind] || reg->Index[kind].data == nullptr)
        return -1;
    if (static_cast<size_t>(id) >= reg->Index[kind].Size() / sizeof(uint16_t))
        return -1;
    uint16_t pos;
    std::memcpy(&pos, reg->Index[kind].data + static_cast<size_t>(id) * sizeof(uint16_t), sizeof pos);
    if (pos == kNoField || pos >= reg->FieldCount[kind])
        return -1;
    return pos;
}

// The code GetFieldValue reads field id of table kind under: kind 0 codes 0-254, kind 1 codes
// 256-509 (id 1-254); -1 for an id no code reads.
int CodeOf(int kind, int id)
{
    if (kind == 0)
        return id >= 0 && id <= 254 ? id : -1;
    return id >= 1 && id <= 254 ? id + 255 : -1;
}

} // namespace

const _QTEFIELD* FindField(const _REGQUOTE* reg, int kind, int id)
{
    const int pos = PositionOf(reg, kind, id);
    return pos < 0 ? nullptr : reg->Fields(kind) + pos;
}

namespace {

double valueOf(const _QTEFIELD& f) { return f.Integer != -1 ? static_cast<double>(f.Integer) : f.Double; }

// A field of table 0 as a number: false when absent or not a number.
bool number(const _REGQUOTE* reg, int id, double& out)
{
    const _QTEFIELD* f = FindField(reg, 0, id);
    if (f == nullptr)
        return false;
    out = valueOf(*f);
    return !std::isnan(out);
}

// Quotient of two integer fields of table 0; empty when either is absent or 0.
double ratio(const _REGQUOTE* reg, int dividend, int divisor)
{
    const _QTEFIELD* a = FindField(reg, 0, dividend);
    const _QTEFIELD* b = FindField(reg, 0, divisor);
    if (a == nullptr || b == nullptr || a->Integer == 0 || b->Integer == 0)
        return kEmptyValue;
    return static_cast<double>(a->Integer) / static_cast<double>(b->Integer);
}

double lastDate(const _SINFO* info)
{
    if (info == nullptr || info->Ldate <= 0)
        return kEmptyValue;
    const std::time_t tt = static_cast<std::time_t>(info->Ldate);
    std::tm t{};
    if (localtime_r(&tt, &t) == nullptr)
        return kEmptyValue;
    return (t.tm_year + 1900) * 10000.0 + (t.tm_mon + 1) * 100.0 + t.tm_mday;
}

} // namespace

double GetFieldValue(const _REGQUOTE* reg, uint16_t code, uint8_t* isInteger)
{
    if (reg == nullptr || (reg->FieldCount[0] <= 0 && reg->FieldCount[1] <= 0))
        return kEmptyValue;
    const _QTEFIELD* f = nullptr;
    if (code <= 254)
        f = FindField(reg, 0, code);
    else if (code >= 256 && code <= 509)
        f = FindField(reg, 1, code - 255);
    if (f != nullptr) {
        if (isInteger != nullptr)
            *isInteger = f->Integer != -1 ? 1 : 0;
        return valueOf(*f);
    }

    const _SINFO* info = reg->Info;
    switch (code) {
    case 18:
    case 19: {
        double last = 0, reference = 0;
        if (!number(reg, 4, last) || !number(reg, 5, reference))
            return kEmptyValue;
        if (code == 18)
            return last - reference;
        // A zero reference gives no per cent rather than an infinite one.
        return reference != 0 ? (last - reference) * 100.0 / std::fabs(reference) : kEmptyValue;
    }
    case 28:
    case 2003:
        return lastDate(info);
    case 335:
        return ratio(reg, 8, 48);
    case 336:
        return ratio(reg, 40, 41);
    case 2001:
        return info != nullptr ? info->Eprc : kEmptyValue;
    case 2002:
        return info != nullptr ? static_cast<double>(info->Unit) : kEmptyValue;
    case 2004:
        if (info != nullptr && info->Setm.Size() >= sizeof(_KTSETM)) {
            _KTSETM first;
            std::memcpy(&first, info->Setm.data, sizeof first);
            return first.Setm;
        }
        return kEmptyValue;
    case 2005:
        return info != nullptr ? info->Wght : kEmptyValue;
    default:
        return kEmptyValue;
    }
}

void PlainFieldValues(const _REGQUOTE* reg, std::span<double> byCode, std::span<uint8_t> isInteger)
{
    if (reg == nullptr || (reg->FieldCount[0] <= 0 && reg->FieldCount[1] <= 0))
        return;
    for (int kind = 0; kind < 2; ++kind) {
        const _QTEFIELD* fields = reg->Fields(kind);
        if (fields == nullptr)
            continue;
        // A record counts only where the index leads GetFieldValue to it: a code whose index
        // entry names another record is left for GetFieldValue to answer.
        for (int32_t p = 0; p < reg->FieldCount[kind]; ++p) {
            const int code = CodeOf(kind, fields[p].Id);
            if (code < 0 || static_cast<size_t>(code) >= byCode.size() || PositionOf(reg, kind, fields[p].Id) != p)
                continue;
            byCode[static_cast<size_t>(code)] = valueOf(fields[p]);
            if (static_cast<size_t>(code) < isInteger.size())
                isInteger[static_cast<size_t>(code)] = fields[p].Integer != -1 ? 1 : 0;
        }
    }
}

} // namespace quotes
