#pragma once
// The names the rankings' catalogue shows. The quote server names its rankings and screens in
// Chinese only (the "cn" field), and the data centre hands them over in the Chinese script of
// the moment's interface. A Chinese interface shows them in its own script; any other shows the
// English name of a name the table knows, and a name it does not know as the server sent it.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

std::u16string TopReqShownName(std::u16string_view name, std::uint16_t language);

} // namespace tessel
