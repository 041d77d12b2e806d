#pragma once
// The new orders a demo order server received, byte for byte, against a list kept beside the
// test: one plain body per line, as the order library wrote it, with only what changes from
// run to run written as '*': the clock tags 124 and 224 and the time stamp that ends the order
// tag 195. A test whose order carries a live price names that price's text, and the listing
// shows the name in its place, so the kept list holds the rest of the order byte for byte.
// With TESSEL_RECORD_SENT_ORDERS set the listing is written to the kept list instead.

#include "platform/tests/kept_list.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ordaxistest {

inline bool isNewOrder(const std::string& body)
{
    return body.rfind("1=1;", 0) == 0 && body.find(";6=I;") != std::string::npos;
}

// Texts a test knows only at run time, each with the name the kept list shows for it.
using NamedTexts = std::vector<std::pair<std::string, std::string>>;

inline void nameAll(std::string& value, const std::string& text, const std::string& name)
{
    if (text.empty())
        return;
    for (std::size_t at = value.find(text); at != std::string::npos; at = value.find(text, at + name.size()))
        value.replace(at, text.size(), name);
}

// One body with its run-dependent values masked.
inline std::string maskedOrder(const std::string& body, const NamedTexts& named = {})
{
    std::string out;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t end = body.find(';', at);
        const std::string pair = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t eq = pair.find('=');
        const std::string tag = pair.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        if (tag == "124" || tag == "224")
            value = "*";
        else if (tag == "195") {
            // The sender's mark, then the date and time of the send.
            const std::size_t stamp = value.find_last_not_of("0123456789 ");
            value = (stamp == std::string::npos ? std::string() : value.substr(0, stamp + 1)) + "*";
        }
        for (const auto& [text, name] : named)
            nameAll(value, text, name);
        out += eq == std::string::npos ? pair : tag + "=" + value;
        if (end == std::string::npos)
            break;
        out += ';';
        at = end + 1;
    }
    return out;
}

// The new orders among the bodies, one masked body a line.
inline std::string sentOrdersListing(const std::vector<std::string>& bodies, const NamedTexts& named = {})
{
    std::string listing;
    for (const std::string& body : bodies)
        if (isNewOrder(body))
            listing += maskedOrder(body, named) + '\n';
    return listing;
}

// Compares the new orders the server received with the kept list `file`, relative to the
// test's source folder.
inline ::testing::AssertionResult sentOrdersMatch(const ordersim::OrderSimServer& sim, const std::filesystem::path& file,
                                                 const NamedTexts& named = {})
{
    const std::string listing = sentOrdersListing(sim.receivedBodies(), named);
    if (listing.empty())
        return ::testing::AssertionFailure() << "the server received no new order";
    if (std::getenv("TESSEL_RECORD_SENT_ORDERS")) {
        std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path());
        std::ofstream(file, std::ios::binary) << listing;
        return ::testing::AssertionSuccess();
    }
    return platform::testing::listingMatches(listing, file);
}

} // namespace ordaxistest
