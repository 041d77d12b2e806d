/*
 * Gives its owner typed calls on one data-centre control, with handles and array addresses
 * crossing the automation boundary as plain integers. Several calls form chains: a symbol is
 * looked up, registered and closed, and a top request is registered, read and closed. The class
 * declares no fields of its own, so whoever starts a chain keeps the handle or id that links its
 * steps.
 */
#pragma once
// The data-centre control's window: created once, hidden, by the main frame. Every method is an
// automation call by DISPID.

#include "platform/control_wrapper.h"
#include "quonda/drivers/quondactrl_ids.h"

#include <cstdint>
#include <string>

namespace quonda {

using platform::Bstr;

class CDQuonda : public platform::ControlWrapper {
public:
    static constexpr const char16_t* kClsid = quonda::quondactrl::kClsid;
    static constexpr int kControlId = 61441;

    explicit CDQuonda(QWidget* parent = nullptr);

    bool ConnectServer(const Bstr& host, std::uint32_t port);
    void Disconnect();
    // Takes no host or port: those go to the control through ConnectServer.
    void LogServer(const Bstr& username, const Bstr& password, const Bstr& software, const Bstr& ver,
                   const Bstr& company, const Bstr& branch);
    std::uint64_t GetNetworkFlow();
    std::int64_t GetServerTime64();
    std::int64_t GetHInfo(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::int32_t* index);
    std::int64_t RegSymbol(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::uint16_t kind);
    bool CloseSymbol(std::int64_t handle, std::uint16_t kind);
    // Starts from a symbol handle, so the exchanges and the symbol text need not be sent again.
    std::int64_t RegSymbol2(std::int64_t symbolHandle, std::uint16_t kind);
    // count symbol handles at infoArray registered at once; their registrations go to
    // registrationArray (0 for a null handle). The number registered.
    std::int32_t RegSymbolS(std::int64_t infoArray, std::int32_t count, std::uint16_t kind, std::int64_t registrationArray);
    std::int64_t GetHandle();
    std::int64_t RegClassify(std::int64_t classifyHandle);
    void ShowSurveillance(std::uint32_t showCommand);
    // handleArray is the address of the caller's array, not a handle.
    std::int32_t FindCommoditySym(const Bstr& text, std::int32_t expected, std::int64_t handleArray);
    std::int32_t AddFindSymbolDlg(const Bstr& valueName, std::int64_t window);
    std::int32_t DelFindSymbolDlg(std::int64_t window);
    std::int32_t ShowFindSymbolDlg(std::int64_t window);
    bool OpenServerCmdToFile(const Bstr& file, bool append, std::uint32_t kind);
    bool PauseHook(bool pause);
    void KtPreTranslateMessage(std::uint64_t messageAddress);
    void SetHisUpDateMode(std::uint16_t mode);
    std::int64_t GetAppDate(std::int64_t symbolHandle);
    bool OpenJsonService(std::int32_t port);
    bool CloseJsonService();
    Bstr GetDataInfo(const Bstr& record, const Bstr& field, std::int32_t fieldSeparator, std::int32_t valueSeparator);
    Bstr FindKey(const Bstr& key);
    // The caller supplies requestId, and the same id goes to GetNexcTop and CloseTopReq.
    std::uint32_t RegTopReq(const Bstr& key, std::uint32_t requestId);
    std::int32_t GetNexcTop(std::uint32_t requestId, std::uint64_t handleArrayPointer);
    std::uint32_t CloseTopReq(const Bstr& key, std::uint32_t requestId);
};

} // namespace quonda
