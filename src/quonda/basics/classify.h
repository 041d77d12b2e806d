#pragma once
// Classification groups and server messages.
//
// A host asks for the member symbols of a quote group (RegClassify); the server answers with
// frames of main type 12, sub type 14 that name the group by the handle the request carried,
// list the members and close with an update time. The members are kept in the classify table
// (one record per group). The answer's handle is accepted only when it is one that a request
// was given: the server cannot make the data centre write through any other address.
//
// Server messages (main type 12, sub type 13) are gathered into one record, read by the
// message object when the last frame ("cnt" -1) has come.

#include "quonda/basics/basicsresolver.h"
#include "quonda/basics/basicstables.h"

#include <cstdint>
#include <set>
#include <vector>

// The last server message: eleven slots and three numbers.
struct _SERVERMSG {
    _BUFSLOT MsgId;
    _BUFSLOT Exprd;
    _BUFSLOT Unused2;
    _BUFSLOT KUsrCn;
    _BUFSLOT Sndd;
    _BUFSLOT Unused5;
    _BUFSLOT Unused6;
    _BUFSLOT Unused7;
    _BUFSLOT SbjId;
    _BUFSLOT Sbj;
    _BUFSLOT Msg;      // the text, appended frame by frame
    int32_t MsgTp;
    int32_t Sln;
    int32_t Mln;
};
static_assert(sizeof(_SERVERMSG) == 188);

namespace basics {

class Classify {
public:
    Classify(BasicsTables& tables, BasicsHost host, ItemReader reader);
    ~Classify();

    // Asks for the members of a group (a record of the working quote-group table); fires the
    // notice at once when an earlier answer is kept. Returns the group's handle, 0 for none.
    int64_t RegClassify(int64_t hClassify);
    // Main type 12, sub type 14.
    void ResolveClassify(const uint8_t* frame, const uint8_t* type, int length);
    // Main type 12, sub type 13.
    void ResolveServerMessage(const uint8_t* frame, const uint8_t* type, int length);
    const _SERVERMSG& Message() const { return message; }

    // The classify record of a group, or null.
    _CLASSIFY* Find(const _QTEGRP& group) const;

private:
    _LXTIME* entryOf(const _QTEGRP& group);

    BasicsTables& t_;
    BasicsHost host_;
    ItemReader read_;
    std::set<int64_t> asked;          // handles a request carried
    std::vector<_SYMBASE> members;    // the answer being gathered
    _QTEGRP* current = nullptr;
    _SERVERMSG message{};
};

} // namespace basics
