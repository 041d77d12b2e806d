/*
 * Sets up what the Aux tests share: the class table is filled once the control exists, symbols go
 * straight into the control's basics tables, and raw frames go straight to its command handler.
 */
#include "auxfixture.h"

#include "quonda/quondaregister.h"

namespace auxtest {

using platform::Variant;

void AuxTest::SetUp()
{
    ControlTest::SetUp();
    quonda::QuondaRegisterClasses(classes);
}

_SINFO* AuxTest::addSymbol(const char* code, uint16_t exch, uint16_t sExch, const char* name, const char* cnt)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    _SINFO* s = t.sinfo.Add();
    t.sinfo.SetPart(-1, 0, 0, code);
    t.sinfo.SetPart(-1, 1, 0, name);
    t.sinfo.SetPart(-1, 9, 0, cnt);
    s->Exch = exch;
    s->sExch = sExch;
    s->PrcTp = 1;
    // Callers go on using s, so the sort must leave the records at their addresses.
    t.sinfo.SortByCode();
    return s;
}

std::unique_ptr<platform::Dispatch> AuxTest::make(const char16_t* clsid)
{
    std::unique_ptr<platform::Dispatch> aux = classes.create(clsid);
    if (aux != nullptr)
        aux->put(aux->idOfName(u"OcxHandle"), Variant(ctrl->GetHandle()));
    return aux;
}

void AuxTest::hand(const QByteArray& frame)
{
    ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(frame.constData()), static_cast<int16_t>(frame.size()));
}

} // namespace auxtest
