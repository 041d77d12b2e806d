#pragma once
// An object's dispatch face as text, one line per member and per event, compared with a list
// kept beside the test. The list changes only when a member is added on purpose: a member that
// moved, was renamed or changed its kind or its arguments fails the comparison. On a mismatch the
// object's listing is written to the test's scratch folder (kept_list.h).

#include "platform/dispatch.h"
#include "platform/tests/kept_list.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform::testing {

// "member <id> <name> [method <params>] [get] [put]" per member, then "event <id> <name>".
inline std::string faceListing(const Dispatch& object)
{
    std::string text;
    for (const MemberInfo& m : object.members()) {
        text += "member " + std::to_string(m.id) + ' ' + QString::fromStdU16String(m.name).toStdString();
        if (m.method) text += " method " + std::to_string(m.paramCount);
        if (m.get) text += " get";
        if (m.put) text += " put";
        text += '\n';
    }
    for (const EventInfo& e : object.events())
        text += "event " + std::to_string(e.id) + ' ' + QString::fromStdU16String(e.name).toStdString() + '\n';
    return text;
}

// Compares the object's listing with the kept list `file` (relative to the test's source folder).
inline ::testing::AssertionResult faceMatches(const Dispatch& object, const std::filesystem::path& file)
{
    return listingMatches(faceListing(object), file);
}

// One creatable object of a parameterised face test: its class id and the name of its kept list.
struct Face {
    const char16_t* clsid;
    const char* list;
    friend void PrintTo(const Face& face, std::ostream* out) { *out << face.list; }
};

} // namespace platform::testing
