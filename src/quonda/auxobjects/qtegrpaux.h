#pragma once
// QtegrpAux: walks the control's quote groups (_QTEGRP) with a selection of tags, resolves a
// group's members (_CLASSIFY entries) to symbol records, registers and closes quotes for all of
// them at once, and finds the group of a symbol under a tag. Handle is the group whose members
// UpDate reads.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/basics/records.h"
#include "quonda/drivers/qtegrpaux_ids.h"

#include <vector>

namespace quonda {

class CQtegrpAux : public AuxObject {
public:
    static constexpr const char16_t* kClsid = qtegrpaux::kClsid;

    CQtegrpAux();

    // With moveFirst: back to the first group, nothing returned. Otherwise the next group from
    // the cursor that the selection (tags ended by '|'; a leading '!' excludes) takes: its name
    // (retval) and address.
    platform::Variant EnumClassify(bool moveFirst, const platform::Bstr& sSet, int64_t* hClassify);
    void UpDate();
    platform::Variant RegClassify();
    void CloseClassify();
    int64_t GetClassifyInTag(int64_t hSymbol, const platform::Bstr& tag);

    // Fields of any group address; the values for 0 are -1 (ids), null, 0.
    int32_t GetGrpID(int64_t h);
    int32_t GetSgrp(int64_t h);
    platform::Variant GetSset(int64_t h);
    int32_t GetFcode(int64_t h);
    uint16_t GetGrptp(int64_t h);
    uint16_t GetExch(int64_t h);

    int32_t SymCount() const { return static_cast<int32_t>(members_.size()); }

private:
    const _QTEGRP* group() const { return reinterpret_cast<const _QTEGRP*>(static_cast<intptr_t>(handle_)); }

    int64_t handle_ = 0;
    int32_t cursor_ = 0;
    std::vector<int64_t> members_;
    const _CLASSIFY* classify_ = nullptr;
    std::vector<int64_t> registrations_;
};

} // namespace quonda
