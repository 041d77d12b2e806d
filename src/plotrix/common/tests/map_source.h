#pragma once
// A CellSource over two maps, for the panels' tests and benchmarks: values by field code
// (fields not set have no value) and texts by field code (`missingText` for the others).

#include "plotrix/common/cell_source.h"

#include <cmath>
#include <map>
#include <string>

namespace plotrixtest {

class MapSource : public plotrix::CellSource {
public:
    double data(int16_t field) override
    {
        auto it = values.find(field);
        return it != values.end() ? it->second : std::nan("");
    }
    std::u16string dataString(int16_t field) override
    {
        auto it = texts.find(field);
        return it != texts.end() ? it->second : missingText;
    }
    std::map<int16_t, double> values;
    std::map<int16_t, std::u16string> texts;
    std::u16string missingText = u"--";
};

} // namespace plotrixtest
