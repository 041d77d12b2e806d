#pragma once
// A control with a few symbols in its basics tables, and Aux objects made through the class
// table and bound to it.

#include "quonda/tests/quondafixture.h"

#include "platform/classtable.h"

#include <memory>

namespace auxtest {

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
