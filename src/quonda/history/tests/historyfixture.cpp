/*
 * Sets up the world the history tests share and builds the frames they feed in. Server frames go
 * through hand() to the history resolver, while live quotes reach the centre through the quote
 * resolver's feed callback; what the centre reports ends up in events. Files can be written and
 * read back without a server.
 */
#include "historyfixture.h"

#include "quotefields.h"
#include "wardex/wardex.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace historytest {

int64_t Local(int y, int mo, int d, int h, int mi, int s)
{
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    // Leaves daylight saving to the C library, so expected times follow the time zone of the
    // machine running the test.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

QByteArray Fields(std::initializer_list<std::pair<int, uint32_t>> values)
{
    QByteArray out;
    for (const auto& [id, value] : values)
        quotesim::appendCompactField(out, id, value);
    return out;
}

QByteArray ServerFrame(int exchange, const QByteArray& code, const QByteArray& body)
{
    QByteArray f;
    f += '\xFF';
    // The length counts the whole frame with both marks: an end frame for AB gives 3 + 2 + 4 + 1 =
    // 10. It is one byte, so a frame must not exceed 255 bytes.
    f += static_cast<char>(3 + code.size() + body.size() + 1);
    f += static_cast<char>(exchange);
    f += code;
    f += body;
    f += '\xFE';
    return f;
}

void HistoryTest::SetUp()
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test has its own folder, emptied before it starts, so files left by an earlier run
    // cannot affect it.
    root = std::string(scratch != nullptr ? scratch : "/tmp") + "/" + info->test_suite_name() + "." + info->name() + "/";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "Quote/HistData/Tick");
    std::filesystem::create_directories(root + "Quote/HistData/D_Qqtebs");
    centre.Files().SetRoot(root);
    stock = quotestest::AddSymbol(tables, "2330", 1, 0xFFFF, "TSMC");
    other = quotestest::AddSymbol(tables, "AB", 2, 0xFFFF, "AB future");
    // Only exchanges 1 and 2 get a trading date; a test using another exchange must add its own.
    quotestest::AddExchangeInfo(tables, 1, Local(2024, 7, 1));
    quotestest::AddExchangeInfo(tables, 2, Local(2024, 7, 1));
    centre.OnData([this](_REGHIS* reg, const _HISDATA* rec) {
        // The record is copied because rec may be null and need not outlive the callback.
        events.push_back({reg, rec != nullptr, rec != nullptr ? *rec : _HISDATA{}});
    });
    resolver.SetDecoder(&QuoteDecode);
    resolver.OnLog([this](std::string_view line) { logs.emplace_back(line); });
    quotes.SetDecoder(&QuoteDecode);
    quotes.OnFeed([this](_REGQUOTE* q) { centre.FeedFromQuote(q); });
}

void HistoryTest::hand(const QByteArray& frame)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
    // The main type follows the printable code.
    int at = 3;
    while (at < frame.size() && bytes[at] >= 0x20 && bytes[at] < 0x7F)
        ++at;
    resolver.ResolveHistory(bytes, bytes + at, static_cast<int>(frame.size()), bytes[at] == 19);
}

QByteArray HistoryTest::startFrame(int exch, const QByteArray& code, int date, int period, int gap, int sexc)
{
    QByteArray body("\x07\x01\x00\x00", 4);
    body += Fields({{15, 90000}, {37, static_cast<uint32_t>(date)}});
    // Period, gap and sexc follow the compact fields as plain bytes.
    body += static_cast<char>(period);
    body += static_cast<char>(gap);
    body += static_cast<char>(sexc);
    return ServerFrame(exch, code, body);
}

QByteArray HistoryTest::endFrame(int exch, const QByteArray& code)
{
    return ServerFrame(exch, code, QByteArray("\x07\xF2\x00\x00", 4));
}

void HistoryTest::writeTicks(_REGHIS* reg, const std::vector<_HISDATA>& ticks)
{
    HisTable table;
    // The file takes the registration's head, without which a later load would treat it as
    // foreign.
    table.SetBlob(reg->Head());
    for (const _HISDATA& t : ticks)
        *table.Add() = t;
    table.Blob()->LastTime = ticks.empty() ? 0 : ticks.back().Time;
    table.SetChanged();
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(centre.Files().Save(*reg, table));
}

std::vector<_HISDATA> HistoryTest::fileRecords(_REGHIS* reg)
{
    // Reads the file directly and not through Files().Load, so records appear as stored, without
    // repair. An unreadable file gives an empty list.
    HisTable table;
    std::vector<_HISDATA> out;
    if (table.ReadFile(centre.Files().PathOf(*reg)))
        for (int i = 0; i < table.GetCount(); ++i)
            out.push_back(*table.GetAt(i));
    return out;
}

} // namespace historytest
