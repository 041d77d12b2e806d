#pragma once
// CDetailQuoteAux: how a host drives the detail quote panel of one chart control. It names the
// symbol (registering its quotes, or its ticks in a list mode, and closing the previous ones),
// hands every quote and tick update of the current registrations to the panel (late updates of
// earlier registrations change nothing), enters and leaves the market board, pages the lists,
// zooms, and loads, saves and edits the colours and fonts.
//
// A list mode needs the symbol's reference price to colour prices; while the data centre does
// not have it yet, a 100 ms timer on the UI thread asks again.

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/detailquoteaux_ids.h"
#include "quonda/drivers/tick_aux_driver.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace plotrix {

class DetailQuoteEngine;
class Dlg_DefSkinEdit;

class CDetailQuoteAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = detailquoteaux::kClsid;
    static constexpr const char16_t* kProgId = detailquoteaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = detailquoteaux::kProgIdIndependent;
    static constexpr int kRetryMs = 100;

    CDetailQuoteAux();
    ~CDetailQuoteAux() override;

    // list: the address of 64-bit symbol handles; only the first is used.
    void SetSymList(int64_t list, int32_t count);
    void ItemChange(int64_t registration);
    uint16_t GetIType() const;
    void PutIType(uint16_t type);
    void SetTickList(int64_t registration);
    // A new tick of the registration: `tick` is the address of one 88-byte record.
    void AddTick(int64_t registration, int64_t tick);
    void MovePageUp();
    void MovePageDown();
    // iType 1: the colours, copied into a buffer the facade keeps until the next call.
    void GetRunData(uint32_t type, uint32_t* size, int64_t* data);
    void ZoomIn();
    void ZoomOut();
    bool SaveColFont(const platform::Bstr& path);
    bool LoadColFont(const platform::Bstr& path);
    // Edits the colours and fonts (parent: the address of the parent widget, or 0).
    void EditSkin(int64_t parent);
    // Takes the colours, fonts and symbol of another detail quote engine (its address).
    void PutRunData(int64_t engine);
    void PutPage(int32_t page);
    // In the tick list: shows the page of the newest tick not later than `time`.
    bool FindInTime(int64_t time);
    int64_t LastDataTime() const;
    int64_t FirstDataTime() const;
    int32_t GetSubType() const;
    void PutSubType(int32_t type);

    // How the skin editor runs (modal by default).
    std::function<int(Dlg_DefSkinEdit&)> runEditor;
    bool retrying() const { return retry_.isActive(); }

private:
    void attached() override;
    DetailQuoteEngine* engine() const;
    void bind();
    void enterBoard(DetailQuoteEngine& e);
    void leaveBoard(DetailQuoteEngine& e);
    void readBoard(DetailQuoteEngine& e);
    void retryReference();
    // The symbol's price format into the cells and the list record.
    void readFormat(DetailQuoteEngine& e, int64_t hInfo);

    quonda::TickAuxDriver ticks_;
    std::vector<uint32_t> runData_;
    QTimer retry_;
    uint8_t decimals_ = 2, fracDigits_ = 0, fracDenominator_ = 0;
};

} // namespace plotrix
