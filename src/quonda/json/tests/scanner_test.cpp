// Cutting a client's bytes into requests.
#include "quonda/json/jsonrequestscanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using jsonsvc::JsonRequestScanner;

namespace {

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
        JsonRequestScanner scanner;
        EXPECT_EQ(Scan(scanner, c.reads), c.requests) << c.what;
    }
}

TEST(JsonRequestScanner, ARequestBeyondTheLimitIsDroppedAndTheNextOneServed)
{
    JsonRequestScanner scanner(16);
    const auto out = Scan(scanner, {R"({"a":"0123456789012345678"})", R"({"b":1})"});
    EXPECT_EQ(out, std::vector<std::string>{R"({"b":1})"});
    EXPECT_EQ(scanner.Dropped(), 1u);
}

} // namespace
