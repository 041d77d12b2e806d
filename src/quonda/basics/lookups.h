#pragma once
// Lookups in the basics tables that are kept sorted by code (the text of their first part):
// one binary search for the code, then a walk over the records that share it for the one whose
// other key fields match. No lookup changes a table or allocates.
//
// Each returns the record or null. The position (when given) receives the record's index;
// when no record has the code (or the table is empty) it is left as it was, and when records
// have the code but none matches it becomes -1.

#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

namespace basics {

// Main exchange equal and sub exchange equal, or sub exchange 0xFFFF for any.
_SINFO* FindSymbolInfo(const Kt_InfoSave<_SINFO>& table, const char* code, uint16_t mExch, uint16_t sExch,
                       int* position = nullptr);
// Second symbol records: main and sub exchange both equal.
_SINFO2* FindSymbolInfo2(const Kt_InfoSave<_SINFO2>& table, const char* code, uint16_t mExch, uint16_t sExch,
                         int* position = nullptr);
// As FindSymbolInfo, and the quote id text equal.
_D_QSID* FindQuoteId(const Kt_InfoSave<_D_QSID>& table, const char* code, uint16_t mExch, uint16_t sExch,
                     const char* quoteId, int* position = nullptr);
// Exchange equal and, when time is not 0, ex-rights time equal. Without a time only the first
// record of the code's run is looked at.
_DRD* FindDrd(const Kt_InfoSave<_DRD>& table, const char* code, int16_t exch, int64_t time, int* position = nullptr);
// Both exchanges equal; a null code gives null.
_STKR* FindStockRecord(const Kt_InfoSave<_STKR>& table, const char* code, uint16_t mExch, uint16_t sExch,
                       int* position = nullptr);


} // namespace basics
