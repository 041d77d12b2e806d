#pragma once
// The members both bar-chart Aux objects, the K-line chart (DrawKLineAux) and the indicator
// sub-chart (DrawIndAux), have at the same numbers with the same arguments. Each object's table
// takes these rows in as its own.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::barchart {

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kDataChange{3, u"DataChange"};
inline constexpr platform::DispMember kHistoryData{4, u"HistoryData"};
inline constexpr platform::DispMember kSetCycleType{5, u"SetCycleType"};
inline constexpr platform::DispMember kSetData{7, u"SetData"};
inline constexpr platform::DispMember kKeyDown{8, u"KeyDown"};
inline constexpr platform::DispMember kSetKLineData{24, u"SetKLineData"};
inline constexpr platform::DispMember kSetStartLength{25, u"SetStartLength"};

} // namespace plotrix::barchart
