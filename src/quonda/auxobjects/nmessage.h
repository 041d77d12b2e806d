#pragma once
// NMessage: the last server message the control received, field by field. It has no Handle:
// it always reads the control's one server-message record.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/nmessage_ids.h"

namespace quonda {

class CNMessage : public AuxObject {
public:
    static constexpr const char16_t* kClsid = nmessage::kClsid;

    CNMessage();

    // Id 64 the message type (VT_I4); 65, 66, 68, 69, 73, 75 and 77 its texts (VT_BSTR, empty
    // before any message); anything else, or no control, VT_NULL.
    platform::Variant GetValue(int32_t id);
};

} // namespace quonda
