#pragma once
// CDDEAux: the application's spreadsheet link as a dispatch object of the chart library. A host
// attaches it to the chart control of a quote list; Open lays a workbook's first sheet out from
// the list's page and LoadFile adopts a sheet the user laid out; from then on every quote update
// the host passes to ItemChange reaches the sheet, and an order row typed into the sheet comes
// back as the control's OnDDETrading event. The logic is DdeLink's; this object adds the chart
// control and the data centre, read through the data centre's typed calls.
//
// The control is watched, not owned: a link whose quote list view was closed acts as detached
// (its updates and its orders stop) until a host attaches it again. Calls that arrive while the
// link is busy with the spreadsheet (from an event loop run during a read) are refused by the
// link: a dropped update's row is written at the quote's next one, a refused Open or LoadFile
// gives FALSE.

#include "plotrix/control/panelaux.h"
#include "plotrix/ddeaux/dde_link.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "quonda/drivers/record_reads.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace plotrix {

class QuoteListEngine;

class CDDEAux : public PanelAux, private dde::DdeDataCentre {
public:
    static constexpr const char16_t* kClsid = ddeaux::kClsid;
    static constexpr const char16_t* kProgId = ddeaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = ddeaux::kProgIdIndependent;

    CDDEAux();
    ~CDDEAux() override;

    void PutOcxHandle(int64_t control);
    int64_t GetOcxQuoteHandle() const;
    void PutOcxQuoteHandle(int64_t dataCentre);
    // ok: the automation BOOL (-1 TRUE, 0 FALSE).
    void Open(const platform::Bstr& file, int32_t* ok);
    void LoadFile(const platform::Bstr& file, int32_t* ok);
    void ItemChange(int64_t registration);
    void CloseSym();

    const dde::DdeLink& link() const { return link_; }

private:
    QuoteListEngine* panel() const;
    dde::PanelPage page() const;
    dde::OrderAnswer fireOrder(const dde::SheetOrder& order);

    // What the link reads of the data centre.
    int64_t RegSymbol(uint16_t exch, uint16_t sExch, std::u16string_view code) override;
    void CloseSymbol(int64_t registration) override;
    int64_t FindSymbol(std::u16string_view code) override;
    Symbol Describe(int64_t hInfo) override;
    void SetQuote(int64_t registration) override;
    double GetData(int32_t field) override;
    std::u16string GetDataString(int32_t field) override;
    int64_t HandleInfo() override;
    uint16_t Exch() override;

    QPointer<CPlotrixCtrl> control_;
    platform::Dispatch* dataCentre_ = nullptr;
    // The registration SetQuote named, read until the next SetQuote.
    std::optional<quonda::RegistrationFields> quote_;
    dde::DdeLink link_;
};

} // namespace plotrix
