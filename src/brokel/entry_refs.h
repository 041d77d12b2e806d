#pragma once
// What an order-book entry refers to besides its rows: its account's exchanges, its symbol rows
// in the library's own symbol tables, its futures and options class and its condition order.

#include <string>
#include <string_view>

namespace brokel {

// The class code an order's symbol belongs to, looked up in the class table: "TSE" on main
// exchange 1 ("OTC" on its sub exchange 1); on main exchange 2 the symbol without its last two
// characters (sub exchange 2), its first three characters (sub exchange 3) or the whole symbol;
// on main exchange 16 the symbol without its last three characters; elsewhere the symbol cut
// before its last non-digit after the first character. "" when nothing is left.
std::string categoryRoot(int mExch, int sExch, std::string_view symbol);

} // namespace brokel
