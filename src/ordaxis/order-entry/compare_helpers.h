#pragma once
// Sort comparators that order windows of several kinds share (qsort style).

namespace ordaxis {

// Two pointers to pointers to double: 1 when the first exceeds the second by more than 1e-7,
// -1 when it is below by more than 1e-7, 0 otherwise.
int CompareStrike(const void* a, const void* b);

// Two pointers to pointers to records whose first member points to a zero-terminated narrow
// text: the texts compared byte by byte as unsigned characters (a text before its extensions).
int CompareFirstText(const void* a, const void* b);

} // namespace ordaxis
