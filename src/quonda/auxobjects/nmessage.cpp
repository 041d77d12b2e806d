/*
 * Answers a script's request for one field of the control's server-message record by numeric id:
 * the switch picks a text slot, and one shared exit turns that slot into a Variant.
 */
#include "quonda/auxobjects/nmessage.h"

#include "quonda/basics/classify.h"

namespace quonda {

using platform::Variant;

CNMessage::CNMessage()
{
    bindOcxHandle(nmessage::kOcxHandle);
    bindMethod(nmessage::kGetValue, &CNMessage::GetValue);
}

Variant CNMessage::GetValue(int32_t id)
{
    if (control() == nullptr) return Variant::null();
    const _SERVERMSG& m = control()->classify().Message();
    const _BUFSLOT* slot = nullptr;
    switch (id) {
    case 64: return Variant(m.MsgTp);
    case 65: slot = &m.MsgId; break;
    case 66: slot = &m.Exprd; break;
    case 68: slot = &m.KUsrCn; break;
    case 69: slot = &m.Sndd; break;
    case 73: slot = &m.SbjId; break;
    case 75: slot = &m.Sbj; break;
    case 77: slot = &m.Msg; break;
    default: return Variant::null();
    }
    const Variant v = text(*slot);
    // A null or empty text is answered as an empty string, which leaves null to mean an unknown id
    // or no control.
    return v.isNullOrEmpty() ? Variant(u"") : v;
}

} // namespace quonda
