#pragma once
// CQuoteListAux: how a host drives the quote list panel of one chart control. It turns a list
// of symbol handles into rows (a plain list, or an option T-quote with the strikes centred on
// the underlying's last price), registers exactly the shown rows with the data centre, and on
// every quote update refreshes that row's cells and draws only those that changed.

#include "plotrix/drivers/quotelistaux_ids.h"
#include "plotrix/quotelist/quotelist_engine.h"

#include "basic/langtext.h"
#include "plotrix/control/panelaux.h"

#include <cmath>
#include <memory>
#include <vector>

namespace plotrix {

class CQuoteListAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = quotelistaux::kClsid;
    static constexpr const char16_t* kProgId = quotelistaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = quotelistaux::kProgIdIndependent;

    CQuoteListAux();
    ~CQuoteListAux() override;

    // These answer a BOOL of 1 or 0 (not the VARIANT_BOOL -1).
    int32_t SaveReport(const platform::Bstr& path);
    int32_t LoadField(const platform::Bstr& path);
    int32_t SaveField(const platform::Bstr& path);
    int32_t GetIsTQuote() const;
    void PutIsTQuote(bool on);
    void SetFieldFile(const std::optional<platform::Bstr>& field, const std::optional<platform::Bstr>& fieldT);
    // list: the address of `count` 64-bit symbol handles; duplicates in it are set to 0.
    void SetSymList(int64_t list, int32_t count, bool tQuote, bool symChange);
    int32_t ItemChange(uint64_t registration);
    void MovePageUp();
    void MovePageDown();
    void MovePrev();
    void MoveNext();
    int32_t GetSelItem(int32_t* isCall);
    void SetSelItem(int32_t index, bool isCall);
    // Runs the column editor on the column database, the current and the default column file,
    // over the window with handle `parent`; after OK the panel measures and draws again.
    bool EditField(const platform::Bstr& fieldDb, const platform::Bstr& field, const platform::Bstr& fieldDef,
                   int64_t parent);
    // Runs the skin editor over the window with handle `parent`; "save as" is offered when
    // showSaveAs is -1. After OK the panel measures and draws again.
    void EditSkin(const platform::Bstr& skinPath, int64_t parent, int32_t showSaveAs);
    void ZoomIn();
    void ZoomOut();
    bool SaveColFont(const platform::Bstr& path);
    bool LoadColFont(const platform::Bstr& path);
    int64_t HotSelSym() const;
    int64_t HotSelhInfo();
    void SetFontChMP(float height, float width, float weight);
    void GetFontChMP(float* height, float* width, float* weight) const;

    // The registrations of the last pass, in registration order.
    const std::vector<int64_t>& shownRegistrations() const { return passRegs_; }
    int64_t pendingUnderlying() const { return pendingReg_; }

private:
    void attached() override;
    void bind();
    QuoteListEngine* engine() const;
    // The registration routine the engine calls before drawing its rows.
    static void PaintHook(int forced, void* self, int);
    void RegisterShownRows(bool forced);
    void RefreshRow(int64_t registration);
    void CloseRegistrations();
    int64_t RegSymbol2(int64_t hInfo);
    void CloseSymbol(int64_t registration);
    void buildTQuote(const int64_t* handles, int32_t count);
    void centreOnUnderlying(double price, bool fire);
    _SYMLISTA symbolRecord(int64_t hInfo);

    KtLangText texts_;
    std::u16string field_, fieldT_;
    int64_t pendingReg_ = 0;
    double pendingPrice_ = std::nan("");
    // Whether the list was given as a choice (its symbol change asked for): only then does the
    // underlying's first price select the at-the-money row and report it.
    bool centreMoves_ = true;
    std::vector<int64_t> passRegs_;
    int lastFirst_ = -1;
    int lastRowsPerPage_ = -1;
};

} // namespace plotrix
