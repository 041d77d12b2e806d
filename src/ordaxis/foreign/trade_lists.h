#pragma once
// The trade-type and trade-condition lists of a foreign contract's market, as the foreign
// windows show them: the control refills its lists for the market; each recognised entry goes
// in at its index with its code as the item's data; the first is selected, and a list whose
// first text is empty is disabled. Main exchange 1 offers a blank condition as well.

#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;

namespace ordaxis {
class TradeKernel;
}

namespace ordaxis::foreign {

// `typeText` gives the text of a trade-type code ('0', '1', '2', '9'), empty for another code.
void FillTradeLists(TradeKernel& kernel, std::uint16_t exch, std::uint16_t sExch, QComboBox& types,
                    QComboBox& conditions, const std::function<QString(char16_t code)>& typeText);

} // namespace ordaxis::foreign
