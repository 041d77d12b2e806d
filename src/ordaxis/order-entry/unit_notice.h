#pragma once
// The order library's risk notice (active event 520) as the stock bars read it: the commodity it
// speaks of and that commodity's trading unit. The order-and-account window and the grid order
// window label their stock bar's unit from it alike.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ordaxis {

struct UnitNotice {
    QString symbol;
    QString market, subMarket;   // in decimal, as the notice writes them
    QString unitType;            // "UType": its fifth character is the unit word
    QString unit;                // "Unit": the shares of one trading unit
};

// Reads the notice's JSON text (8-bit, in the system code page). A member may be a text or a
// whole number; nullopt when the text is no object or one of the five members is missing or of
// another kind.
std::optional<UnitNotice> ReadUnitNotice(std::string_view text);

// Whether the notice speaks of this commodity: the same code, market and sub-market.
bool NoticeIsFor(const UnitNotice& notice, const QString& symbol, std::uint16_t market, std::uint16_t subMarket);

// The unit label: `format` with its "%s" given the amount ("1" for odd shares, else the notice's
// unit), then the unit word: the fifth character of the unit type when that is not empty (none
// when it is shorter), else `sharesWord`.
QString UnitLabelText(const UnitNotice& notice, const QString& format, const QString& sharesWord, bool oddShares);

} // namespace ordaxis
