#pragma once
// A control with a few symbols in its basics tables, and Aux objects made through the class
// table and bound to it.

#include "quonda/tests/quondafixture.h"

#include "platform/classtable.h"

#include <ctime>
#include <cstdint>
#include <memory>

namespace auxtest {

// The time_t of a local date and time.
inline int64_t local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class AuxTest : public quondatest::ControlTest {
protected:
    void SetUp() override;

    _SINFO* addSymbol(const char* code, uint16_t exch, uint16_t sExch, const char* name, const char* cnt = "");
    // A new object of the class, with OcxHandle set to the control.
    std::unique_ptr<platform::Dispatch> make(const char16_t* clsid);
    void hand(const QByteArray& frame);

    platform::ClassTable classes;
};

} // namespace auxtest
