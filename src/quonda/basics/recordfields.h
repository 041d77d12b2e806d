#pragma once
// Field values of the basics records as the quote server writes them, and the keys by which
// an incoming record finds the working record it replaces.

#include "quonda/basics/records.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace basics {

// "setm": tokens separated by '-'; each non-empty token gives the number of its first six
// characters and, when its seventh character is 'W', the number after it.
std::vector<_KTSETM> ParseSetm(std::string_view value);

// The number of characters after the last '.' of an "eprc" text; 0 without one.
int32_t EprcDecimals(std::string_view value);

// "trdtm": items each ended by ':' or '|' (a last item without its end is not taken). An item
// that begins with a digit gives its number; one that holds "adjtd" the number after its '='
// minus 100 (nothing without '='); other items give nothing.
std::vector<int16_t> ParseTrdtm(std::string_view value);

// "fmtprc": decimal numbers each ended by ':' or '|'; empty items are skipped and a last item
// without its end is not taken.
std::vector<double> ParseFmtprc(std::string_view value);

// A "sinf", "scgp" or "rsno" value without a leading "##:".
std::string_view StripHashPrefix(std::string_view value);

// The computed fields of an ex-rights event from its values A to D.
void ComputeDrd(_DRD& drd);

// Keys of the tables: true when the incoming record replaces the working one.
bool SameKey(const _LXTIME& a, const _LXTIME& b);
bool SameKey(const _EXCINFODATE& a, const _EXCINFODATE& b);
bool SameKey(const _EXCNAME& a, const _EXCNAME& b);
bool SameKey(const _QTEGRP& a, const _QTEGRP& b);
bool SameKey(const _SINFO& a, const _SINFO& b); // 0xFFFF in b's sub exchange matches any
bool SameKey(const _SINFO2& a, const _SINFO2& b);
bool SameKey(const _STKR& a, const _STKR& b);
bool SameKey(const _PRCTBL& a, const _PRCTBL& b); // every number from the exchange to the end date
bool SameKey(const _EXCTS& a, const _EXCTS& b);
bool SameKey(const _DRD& a, const _DRD& b);
bool SameKey(const _D_QSID& a, const _D_QSID& b);

} // namespace basics
