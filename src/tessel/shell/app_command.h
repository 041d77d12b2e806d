#pragma once
// Page commands: the addresses "orvale.appcmd:key=value&key=value..." that the pages of our
// information services write as links, so that a click steers a window (the research window
// switches its commodity or opens an order ticket, the news browser opens an article). The
// browser offers them to the window before navigating (BeforeNavigate2); the window parses them
// here with its own keys and cancels the navigation, which never leaves the program.
//
// One parser serves every window, with the same rules:
//   - only an address that begins exactly with the prefix (same case) is a command;
//   - the text after it is split at "&", empty pieces skipped;
//   - a piece belongs to the first key (in the window's order) that it begins with, so that
//     "runx=order" is a run piece; a piece that begins with no key is ignored;
//   - the value is the text after the piece's first "="; a piece without "=" is ignored;
//   - a later piece of a key replaces the earlier value; an empty value counts as none.
// Values are returned as the page wrote them (no percent decoding: a window decodes the one
// value that carries an address with DecodePercent).
//
// A command counts only when it comes from the top frame of a page of the service the window
// trusts (IsServicePage): a frame or a page of another host (an advertisement, a page the user
// followed a link to) cannot steer a window.

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tessel {

inline constexpr char16_t kAppCommandPrefix[] = u"orvale.appcmd:";

struct AppCommand {
    bool isCommand = false;          // the address begins with the prefix
    std::vector<QString> values;     // one per key, in the order of the keys; empty: none given

    // The value of key number `key` (empty when none was given).
    const QString& value(std::size_t key) const;
    bool has(std::size_t key) const { return !value(key).isEmpty(); }
};

// The values of `keys` in the command address `url`; isCommand false (and no values) for any
// other address.
AppCommand parseAppCommand(const QString& url, std::span<const std::u16string_view> keys);

// "%" and two hexadecimal digits become the character they spell, for codes below 0x80; an
// escape of a code from 0x80 up is kept as it stands (the decoded text is an address, and those
// bytes belong to an escaped UTF-8 sequence that the browser decodes whole); a "%" not followed
// by two hexadecimal digits is copied unchanged. Everything else is copied unchanged.
QString DecodePercent(const QString& text);

// True when `pageUrl` (the page shown in the browser when the command came) is an http(s) page
// of the same scheme, host and port as `serviceBase` (a configured base address) and the command
// came from its top frame.
bool IsServicePage(const QString& pageUrl, bool topFrame, const QString& serviceBase);

} // namespace tessel
