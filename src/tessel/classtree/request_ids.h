#pragma once
// Ranking request ids of the whole program. The data centre finds a request's lists by the key
// prefix "012-012-<id>", so two live requests must never share an id, whichever window made
// them: every class tree and the screener draw their ids from this one counter. Ids all have
// seven decimal digits, since "7" would otherwise also find the lists of "70".

#include <cstdint>

namespace tessel {

constexpr std::uint32_t kFirstRequestId = 1000000;
constexpr std::uint32_t kRequestIdCount = 9000000;

// The next id (1000000 to 9999999, then round again); UI thread only.
std::uint32_t NextRequestId();

} // namespace tessel
