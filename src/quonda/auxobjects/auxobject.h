#pragma once
// The common part of the data centre's Aux objects. A host creates one through the class table,
// puts the control's address (its GetHandle) into OcxHandle and the address of one of the
// control's records into Handle, and reads the record through the object. The object owns no
// record and holds no reference on the control: the control owns every record until its close
// call or its own shut-down, and the host keeps the control alive meanwhile.
//
// Record texts are 8-bit; they leave an object read as code page 950 and, unless the
// interface language is a traditional Chinese one, mapped to simplified characters. A null
// text leaves as a null value (VT_NULL), not as an empty string.

#include "basic/langtext.h"
#include "quonda/basics/bufslot.h"
#include "quonda/quondactrl.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quonda {

class AuxObject : public platform::Dispatch {
public:
    int64_t OcxHandle() const { return ocx_; }
    void SetOcxHandle(int64_t handle) { ocx_ = handle; }

protected:
    // Binds OcxHandle (get and put) at this row of the object's table.
    void bindOcxHandle(const platform::DispMember& member);

    CQuondaCtrl* control() const { return reinterpret_cast<CQuondaCtrl*>(static_cast<intptr_t>(ocx_)); }
    // A record text as it leaves the object: null for a null text.
    platform::Variant text(const char* bytes) const;
    platform::Variant text(const _BUFSLOT& slot) const { return text(reinterpret_cast<const char*>(slot.data)); }

    KtLangText lang;

private:
    int64_t ocx_ = 0;
};

// A script's argument as a number, as the automation type change makes it: numbers as they
// are, texts read as decimal numbers (one too large for a double reads as an infinity);
// anything else is 0.
double ScriptNumber(const platform::Variant& v);
// A script's argument as a whole number of [low, high]: integers as they are, other numbers
// and texts as ScriptNumber gives them, cut toward zero. Empty for NaN, an infinity or a
// number outside the range: the member then refuses the call with DISP_E_OVERFLOW.
std::optional<int64_t> ScriptInteger(const platform::Variant& v, int64_t low, int64_t high);
// A script's argument as a text: texts as they are, whole numbers written in decimal,
// anything else empty.
platform::Bstr ScriptText(const platform::Variant& v);

// Adds the data centre's Aux classes to a class table.
void RegisterAuxClasses(platform::ClassTable& table);

} // namespace quonda
