#pragma once
// CloudsSyn, the settings transfer object: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::cloudssyn {

inline constexpr char16_t kClsid[] = u"{FFC7717B-6C7C-4E19-A822-707429411043}";
inline constexpr char16_t kProgId[] = u"Quonda.CloudsSyn.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr platform::DispMember kUpLoadFile{2, u"UpLoadFile"};
inline constexpr platform::DispMember kDownFile{3, u"DownFile"};
inline constexpr platform::DispMember kHostAddress{4, u"HostAddress"};
inline constexpr platform::DispMember kHostPort{5, u"HostPort"};
inline constexpr platform::DispMember kUpLoadLogFile{6, u"UpLoadLogFile"};

} // namespace quonda::cloudssyn
