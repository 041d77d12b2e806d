#pragma once
// The broker's account web page of one account: its address from one family of Order\Link
// values ("SEC", "FUT", "OPT": <family>AccUrl, From, Key, Chksum) with the branch, account and
// identity numbers scrambled, in the template CAWabType names. The address carries the identity
// number: callers hand it to a browser only, never to a log or a caption.

#include "ordaxis/core/trading_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace ordaxis {

// The sum of a text's bytes, each as a signed byte: the link checksum's part of one value.
std::int32_t LinkByteSum(const std::string& text);
// The value scrambled with the key, widened from the system code page.
std::u16string ScrambledLinkValue(const std::string& key, std::string text);

// None when the base address is no http(s) address or CAWabType names no template.
std::optional<QString> BuildAccountWebLink(const char16_t* family, const tagSETACCOUNTEVENT& account);

} // namespace ordaxis
