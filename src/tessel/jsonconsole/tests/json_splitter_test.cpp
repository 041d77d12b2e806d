// The JSON stream splitter: every object of a read, whatever the cuts between reads, braces in
// strings, stray closing braces and objects too large to keep.
#include "tessel/jsonconsole/json_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tessel::JsonSplitter;

namespace {

std::vector<std::string> split(JsonSplitter& s, const std::vector<std::string>& reads)
{
    std::vector<std::string> out;
    for (const std::string& r : reads)
        s.feed(r, [&out](std::string_view o) { out.emplace_back(o); });
    return out;
}

TEST(JsonSplitter, HandsOnEveryObjectOfTheStream)
{
    const struct {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> objects;
    } cases[] = {
        {"two answers in one read", {"{\"Login\":\"Ok\"}\n{\"1-0-2330\":[1,2]}\n"}, {"{\"Login\":\"Ok\"}", "{\"1-0-2330\":[1,2]}"}},
        {"nested objects", {"{\"a\":{\"b\":{}}}"}, {"{\"a\":{\"b\":{}}}"}},
        {"braces and quotes in strings", {"{\"a\":\"}{\\\"}\"}"}, {"{\"a\":\"}{\\\"}\"}"}},
        {"an escaped backslash ends the string", {"{\"a\":\"\\\\\"}{\"b\":1}"}, {"{\"a\":\"\\\\\"}", "{\"b\":1}"}},
        {"a stray closing brace is dropped", {"}\n{\"a\":1}}{\"b\":2}"}, {"{\"a\":1}", "{\"b\":2}"}},
        {"an object over three reads", {"{\"a\":[1,", "2,3", "]}{\"b\":"}, {"{\"a\":[1,2,3]}"}},
    };
    for (const auto& c : cases) {
        JsonSplitter s;
        EXPECT_EQ(split(s, c.reads), c.objects) << c.name;
    }
}

TEST(JsonSplitter, EveryCutOfTheStreamGivesTheSameObjects)
{
    // Answers of over 100 bytes cut at every byte, as reads of any size bring them.
    const std::string a = "{\"1-65535-2330\":[502.5,502,503,\"}\",{\"x\":[1,2,3]},4,5,6,7,8,9,10,11,12,13,14,15,16,17]}";
    const std::string b = "{\"Login\":\"Ok\",\"pad\":\"" + std::string(150, 'p') + "\"}";
    const std::string stream = a + "\n" + b + "\n";
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        for (std::size_t second = cut; second < stream.size(); second += 37) {
            JsonSplitter s;
            const auto out = split(s, {stream.substr(0, cut), stream.substr(cut, second - cut), stream.substr(second)});
            ASSERT_EQ(out, (std::vector<std::string>{a, b})) << "cuts at " << cut << ", " << second;
        }
    }
}

TEST(JsonSplitter, AnObjectTooLargeIsDroppedAndTheNextOneKept)
{
    JsonSplitter s;
    const std::string big = "{\"a\":\"" + std::string(JsonSplitter::kMaxObject, 'x') + "\"}";
    // Whole in one read, and spread over reads of 64 KiB.
    std::vector<std::string> reads = {big + "{\"b\":1}"};
    for (std::size_t at = 0; at < big.size(); at += 65536)
        reads.push_back(big.substr(at, 65536));
    reads.push_back("{\"c\":2}");
    EXPECT_EQ(split(s, reads), (std::vector<std::string>{"{\"b\":1}", "{\"c\":2}"}));
    EXPECT_EQ(s.droppedObjects(), 2u);
}

} // namespace
