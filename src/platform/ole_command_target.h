#pragma once
// A host's command target: the interface through which a hosted browser asks its host how to
// handle host commands (for example whether to report a page's script error). Command groups
// are named by GUID.

#include "platform/dispatch.h"

#include <array>
#include <cstdint>

namespace platform {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    friend bool operator==(const Guid&, const Guid&) = default;
};

struct OleCmd {
    std::uint32_t cmdID = 0;
    std::uint32_t cmdf = 0;
};

struct OleCmdText {
    std::uint32_t cmdtextf = 0;
    std::uint32_t cwActual = 0;
    std::uint32_t cwBuf = 0;
    char16_t* rgwz = nullptr;
};

// The document host's command group, F38BC242-B950-11D1-8918-00C04FC2C836.
inline constexpr Guid CGID_DocHostCommandHandler{0xF38BC242u, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// Its command "report a script error?": out = true lets the page's scripts go on silently.
constexpr std::uint32_t OLECMDID_SHOWSCRIPTERROR = 40;

constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT OLECMDERR_E_UNKNOWNGROUP = static_cast<HRESULT>(0x80040104u);

class OleCommandTarget {
public:
    virtual ~OleCommandTarget() = default;
    virtual HRESULT QueryStatus(const Guid* group, std::uint32_t count, OleCmd* cmds, OleCmdText* text) = 0;
    virtual HRESULT Exec(const Guid* group, std::uint32_t id, std::uint32_t option, const Variant* in, Variant* out) = 0;
};

} // namespace platform
