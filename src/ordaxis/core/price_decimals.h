#pragma once
// A limit price no finer than its commodity's prices. The data centre gives each commodity the
// decimal places of its prices (SymbolAux DeciamlPoint), and with them its finest step: 0.01 for
// two places, 1 for none. A price typed with more places ("99.555" for a commodity priced to
// 0.01) is refused in words that name that step, never rounded to a price the trader did not
// type; zeros past the places change nothing ("99.550" is 99.55). The spreadsheet link holds its
// order cells to the same rule.

#include <optional>
#include <string>
#include <string_view>

class QString;
class QWidget;

namespace ordaxis {

// Whether the price has at most `decimals` places that are not zero. A text without a point
// (a whole number, a price code) has none.
bool WithinPriceDecimals(std::string_view price, int decimals);

// The words of the refusal, naming the step: "Please enter the price in steps of 0.01."
std::u16string FinerPriceText(int decimals);
// Shows those words over a window (OK, the module's message caption).
void ShowFinerPrice(QWidget* parent, int decimals);

// The price a window sends for the text typed into its price field: a limit price (ReadLimitPrice)
// written with the commodity's places; a text that is no number as typed, for the send's check to
// refuse in its words, never as 0. A price finer than the commodity's shows ShowFinerPrice and
// gives none: nothing is sent.
std::optional<std::string> TypedLimitPrice(QWidget* parent, const QString& typed, int decimals);

} // namespace ordaxis
