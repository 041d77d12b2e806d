// Cutting a client's bytes into requests.
#include "quonda/json/jsonrequestscanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using jsonsvc::JsonRequestScanner;

namespace {

// The requests are copied into strings because the view Feed hands over points into the read or
// into the scanner's own buffer, which is cleared right after the callback.
std::vector<std::string> Scan(JsonRequestScanner& scanner, const std::vector<std::string>& reads)
{
    std::vector<std::string> out;
    for (const std::string& r : reads) scanner.Feed(r, [&](std::string_view req) { out.emplace_back(req); });
    return out;
}

TEST(JsonRequestScanner, CutsRequestsWhereverTheReadsEnd)
{
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"one read", {R"({"a":1})"}, {R"({"a":1})"}},
        {"split over reads", {R"({"a")", R"(:{"b":)", "2}}"}, {R"({"a":{"b":2}})"}},
        {"two in one read", {"{\"a\":1}\n{\"b\":2}"}, {R"({"a":1})", R"({"b":2})"}},
        {"the second starts in the first's read", {R"({"a":1}{"b")", ":2}"}, {R"({"a":1})", R"({"b":2})"}},
        {"braces in strings", {R"({"s":"}{\"}"})"}, {R"({"s":"}{\"}"})"}},
        {"junk between requests", {"x}] {\"a\":1} ,\r\n"}, {R"({"a":1})"}},
        {"unfinished", {R"({"a":{"b":1})"}, {}},
    };
    for (const Case& c : cases) {
        // A fresh scanner for each case: the unfinished one ends at depth 1, and a scanner kept
        // from it would take later braces as nested.
        JsonRequestScanner scanner;
        EXPECT_EQ(Scan(scanner, c.reads), c.requests) << c.what;
    }
}

TEST(JsonRequestScanner, ARequestBeyondTheLimitIsDroppedAndTheNextOneServed)
{
    JsonRequestScanner scanner(16);
    // The first request has 27 bytes against a limit of 16 and lies whole in one read, so the size
    // check at its closing brace drops it.
    const auto out = Scan(scanner, {R"({"a":"0123456789012345678"})", R"({"b":1})"});
    EXPECT_EQ(out, std::vector<std::string>{R"({"b":1})"});
    EXPECT_EQ(scanner.Dropped(), 1u);
}

TEST(JsonRequestScanner, EveryCutOfTheStreamGivesTheSameRequests)
{
    // Objects of over 100 bytes with braces in strings, cut into three reads at every pair of places.
    const std::string a = "{\"1-65535-2330\":[502.5,502,503,\"}\",{\"x\":[1,2,3]},4,5,6,7,8,9,10,11,12,13,14,15,16,17]}";
    const std::string b = "{\"Login\":\"Ok\",\"pad\":\"" + std::string(150, 'p') + "\"}";
    const std::string stream = a + "\n" + b + "\n";
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        // The second cut moves in steps of 37 from the first. Where both are equal the middle read
        // is empty and must leave the scanner's state alone.
        for (std::size_t second = cut; second < stream.size(); second += 37) {
            JsonRequestScanner scanner;
            const auto out = Scan(scanner, {stream.substr(0, cut), stream.substr(cut, second - cut), stream.substr(second)});
            ASSERT_EQ(out, (std::vector<std::string>{a, b})) << "cuts at " << cut << ", " << second;
        }
    }
}

TEST(JsonRequestScanner, ARequestBeyondTheLimitOverSeveralReadsIsDroppedWhole)
{
    JsonRequestScanner scanner(100);
    const std::string big = "{\"a\":\"" + std::string(300, 'x') + "\"}";
    std::vector<std::string> reads;
    // 308 bytes make five reads. The first collects 64, the second would make 128 and passes the
    // limit of 100; the rest is skipped to the closing brace, so the drop counts once.
    for (std::size_t at = 0; at < big.size(); at += 64)
        reads.push_back(big.substr(at, 64));
    reads.push_back("{\"c\":2}");
    EXPECT_EQ(Scan(scanner, reads), std::vector<std::string>{"{\"c\":2}"});
    EXPECT_EQ(scanner.Dropped(), 1u);
}

} // namespace
