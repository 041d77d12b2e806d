#pragma once
// The class table: creatable classes by class id ("{48DD59B7-...}", case-insensitive) or by
// name, each with its factory. Every library has a registration function that adds its classes
// to a table; the program fills its process table by calling them at start-up.

#include "platform/dispatch.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ClassInfo {
    std::u16string clsid; // braced GUID text
    std::u16string name;  // class or program id, e.g. "QuoteAux" or "QUONDA.QuondaCtrl.1"
    std::function<std::unique_ptr<Dispatch>()> factory;
    // The program id without its version ("Plotrix.QuoteListAux"); may be empty.
    std::u16string versionIndependentName = {};
};

class ClassTable {
public:
    using Registration = void (*)(ClassTable&);

    static ClassTable& process();

    // False (and nothing added) when the class id or name is already taken or the entry is
    // incomplete.
    bool add(ClassInfo info);
    // A new object of the class with this id or name; null when there is none.
    std::unique_ptr<Dispatch> create(std::u16string_view clsidOrName) const;
    const ClassInfo* find(std::u16string_view clsidOrName) const;
    size_t size() const { return classes_.size(); }

private:
    std::vector<ClassInfo> classes_;
};

} // namespace platform
