#pragma once
// The field tables of a quote registration: decoded quote field records (16 bytes each) kept
// sorted by field id, with an index from field id to position, so that an update touches only
// the fields it carries.
//
// A registration keeps two such tables (one per quote kind); FieldTableRef names the four
// members of one of them, so these operations serve either table of any registration record.

#include "quonda/basics/bufslot.h"
#include "wardex/wardex.h"

#include <cstdint>

struct FieldTableRef {
    _BUFSLOT& table;      // _QTEFIELD records
    int32_t& count;       // records in table
    _BUFSLOT& index;      // uint16 positions by field id, 0xFFFF for none
    int32_t& indexLength; // entries in index
};

constexpr uint16_t kNoField = 0xFFFF;

// Rebuilds the index from the table: length = id of the last record + 1. An empty table (or
// one whose last id is negative) gets an empty index. Tables of one layout share one index
// (sharedfieldindex.h): the slot borrows it.
void BuildFieldIndex(const FieldTableRef& t);
// Gives an index of the table's own (one read from a file) up for the shared one of the same
// bytes, when the pool has or takes it. The entries and the length stay as they are.
void ShareFieldIndex(const FieldTableRef& t);

// Merges count records into the table. With replace, the table becomes a copy of them.
// Without, a record whose id is in the table overwrites it in place; the others are appended
// in arrival order. Count 0 (or null records) changes nothing. The index is not rebuilt.
void MergeFieldRecords(const FieldTableRef& t, const _QTEFIELD* records, int32_t count, bool replace);

// Overwrites table records through the index. Returns false at the first record whose id has
// no indexed position (the records before it stay applied), true after the last. The changed
// flag (when given) is cleared first and set when a record with id 20 carries 2 or one with
// id 38 carries a value with bit 4 set.
bool ApplyFieldUpdates(const FieldTableRef& t, const _QTEFIELD* records, int32_t count, uint8_t* changed);

// Gives the first count records of a table of field records (never more than the slot holds)
// the empty value, keeping their ids: integer -1 and the double whose bits are all set.
void EmptyFieldValues(_BUFSLOT& table, int32_t count);
