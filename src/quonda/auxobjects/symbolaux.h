#pragma once
// SymbolAux: reads one symbol record (_SINFO) of the data-centre control and the records that
// belong to it: its second basics record, its contract, the price table in force, the
// exchange's date and name records and its trading hours. It also walks and searches the symbol
// table and gives the exchange's current time.
//
// Setting Handle to a symbol looks up its second basics record and its contract and drops
// every cache; setting it to 0 changes nothing.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/basics/records.h"
#include "quonda/drivers/symbolaux_ids.h"

#include <vector>

namespace quonda {

class CSymbolAux : public AuxObject {
public:
    static constexpr const char16_t* kClsid = symbolaux::kClsid;

    CSymbolAux();

    int64_t Handle() const { return handle_; }
    void SetHandle(int64_t handle);

    void EnumSymbol(uint16_t exch, uint16_t sExch, bool moveFirst, int64_t* hInfo);
    int64_t GetRsno(int32_t* count);
    int16_t DeciamlPoint();
    int32_t GetFmtprc(int64_t fmtprcPtr);
    int64_t GetHInfo(uint16_t mExc, uint16_t sExc, const platform::Bstr& symbol, int32_t* index);
    // The control's symbol search by code or name beginning (at most `expected` symbols):
    // `hInfoPtr` receives the address of the control's array of symbol handles (replaced by its
    // next search), the result is their number.
    int32_t FindCommodity(const platform::Bstr& symbol, int32_t expected, int64_t* hInfoPtr);
    int32_t GetSetmItem(int32_t index);
    int32_t GetSetmAuxItem(int32_t index);
    int32_t GetRsno2(int64_t hInfoPtr, int64_t propPtr);
    int64_t GetExchangeTime64();
    platform::Variant ExcName();
    bool HaveDrdInfo() const;
    bool IsInTrading();
    // The trading-period boundaries as OLE dates; VT_NULL without periods.
    platform::Variant GetLastTradeTimes();
    platform::Variant GetItemData(const platform::Bstr& tag);
    platform::Variant GetItemData2(const platform::Bstr& tag);

    // The trading-period boundaries of the symbol's current trading date (start, end, ...).
    const std::vector<int64_t>& TradingHours();

private:
    _SINFO* info() const { return reinterpret_cast<_SINFO*>(static_cast<intptr_t>(handle_)); }
    std::vector<_KTSETM> setm() const;
    platform::Variant itemData(const _BUFSLOT& text, const platform::Bstr& tag) const;
    // A getter of the symbol record; Handle 0 leaves the result untouched.
    void symbolGetter(const platform::DispMember& member, std::function<platform::Variant(const _SINFO&)> get);

    int64_t handle_ = 0;
    _SINFO2* info2_ = nullptr;
    _STKR* stkr_ = nullptr;
    const _PRCTBL* prctbl_ = nullptr;
    const _EXCINFODATE* excDate_ = nullptr;
    const _EXCNAME* excName_ = nullptr;
    bool excNameFound_ = false;
    int32_t cursor_ = 0;
    std::vector<int64_t> rsno_;
    bool rsnoBuilt_ = false;
    std::vector<int64_t> rsno2_;
    std::vector<double> rsno2Props_;
    bool rsno2Built_ = false;
    int16_t decp_ = -1;
    std::vector<double> steps_;
    std::vector<int64_t> hours_;
    bool hoursBuilt_ = false;
};

} // namespace quonda
