#pragma once
// The trading control's window: created once by the main frame (id 61697) unless orders are
// switched off.

#include "platform/control_wrapper.h"

#include <cstdint>

namespace ordaxis {

using platform::Bstr;

class CDOrdaxis : public platform::ControlWrapper {
public:
    static constexpr int kControlId = 61697;

    explicit CDOrdaxis(QWidget* parent = nullptr);

    void Init();
    std::int64_t GetHandle();
    // The address of the host's data-centre window (its dispatch site, see ControlWrapper).
    void SetQuoteOcxHandle(std::int64_t quondaWindow);
    // Texts are 8-bit, in the system code page, passed by reference.
    std::int32_t PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                 const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                 std::int8_t dayTrade);
    void SetOrderPath(const char* folder);
    void RequestStoryHinfo();
    bool KtPreTranslateMessage(std::uint64_t messageAddress);
    Bstr AccQuery(std::int8_t accountType);
    platform::Variant GetData(std::int32_t dataType);
};

} // namespace ordaxis
