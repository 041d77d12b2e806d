// The control without a server: frames handed in by the host, posted records, dispatch.
#include "quondafixture.h"

#include "quonda/quondaregister.h"

#include "basic/ktregistry.h"
#include "platform/language.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace quonda;
using namespace quondatest;
using platform::Variant;

namespace {

// Drives a quote control with no server behind it: hand-built frames go straight into its resolver
// and records are posted to its window, then the tests check the resulting notices, store keys,
// send queue and handler calls. Frames are handled within the call, while posted records wait
// until the Qt event loop turns. A frame is 0xFF, its total length in one byte, a zero, optional
// text, main type, subtype, body and a closing 0xFE; the body "a=1," without text gives 3+0+2+4+1
// = 10. Further tests cover construction: class registration, library loading, registry values and
// logging.
std::string frame(int mainType, int subType, const std::string& body, const std::string& text = "")
{
    std::string f = "\xFF";
    f += static_cast<char>(3 + text.size() + 2 + body.size() + 1);
    f += '\0';
    f += text;
    f += static_cast<char>(mainType);
    f += static_cast<char>(subType);
    f += body;
    f += '\xFE';
    return f;
}

// True once a file has appeared in folder (the log library may write on a thread of its own).
bool pumpUntilFile(const std::filesystem::path& folder)
{
    // Waits at most 3000 rounds of 10 ms, about 30 seconds. Asking with an error code makes a
    // folder that does not exist yet count as not ready instead of throwing.
    for (int i = 0; i < 3000; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec) && !std::filesystem::is_empty(folder, ec)) return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ControlFrames : public ControlTest {
protected:
    // Passes the bytes with an explicit size, so zero bytes inside a frame survive. The size
    // travels as a signed 16-bit number, which limits a frame to 32767 bytes.
    int32_t hand(const std::string& f)
    {
        return ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(f.data()), static_cast<int16_t>(f.size()));
    }
};

TEST_F(ControlFrames, FramesAreRoutedByMainAndSubType)
{
    std::vector<std::string> calls;
    // Builds a handler that logs its name, the frame's form and an f for foreign frames, so 19/5
    // shows as quote:1f. The handlers hold the local vector by reference, so no frame may reach
    // them once this test has returned.
    auto record = [&](const char* name) {
        return [&calls, name](const ResolverTable::Frame& f) {
            calls.push_back(std::string(name) + ":" + std::to_string(f.form) + (f.foreign ? "f" : ""));
        };
    };
    ResolverTable& table = ctrl->resolvers();
    table.set(ResolverTable::Quote, record("quote"));
    table.set(ResolverTable::History, record("history"));
    table.set(ResolverTable::DailyBinary, record("dailyBinary"));
    table.set(ResolverTable::DailyText, record("dailyText"));
    table.set(ResolverTable::Basics, record("basics"));
    table.set(ResolverTable::TradingDay, record("tradingDay"));
    table.set(ResolverTable::ServerMessage, record("message"));
    table.set(ResolverTable::Classify, record("classify"));
    table.set(ResolverTable::BidAsk, record("bidAsk"));

    // A frame may reach several handlers in a fixed order (7/1 goes to history first, then the two
    // daily ones), be stored and announced, or, like 12/5 and 19/9, cause neither a call nor a
    // notice. For trading days the form repeats the main type, 10 or 18.
    struct Case {
        int main, sub;
        std::vector<std::string> expected;
        bool stored; // not taken: the control keeps it in its store
    } cases[] = {
        {1, 3, {"quote:0"}, false},
        {5, 3, {"quote:1"}, false},
        {7, 1, {"history:0", "dailyBinary:0", "dailyText:0"}, false},
        {8, 1, {"history:0"}, false},
        {9, 13, {}, true},
        {9, 2, {"basics:0"}, false},
        {10, 1, {"tradingDay:10"}, false},
        {18, 1, {"tradingDay:18"}, false},
        {12, 12, {}, true},
        {12, 5, {}, false},
        {12, 13, {"message:0"}, false},
        {12, 14, {"classify:0"}, false},
        {19, 1, {"quote:0f"}, false},
        {19, 5, {"quote:1f"}, false},
        {19, 11, {"bidAsk:0f"}, false},
        {19, 9, {}, false},
        {30, 1, {}, true},
    };
    for (const Case& c : cases) {
        calls.clear();
        notices.clear();
        // 9/13 and 12/12 bodies that the store keeps and announces; others announce as stored.
        const std::string body = c.main == 9 ? "xtime=1," : c.main == 12 ? "hid=4,xtime=1," : "a=1,";
        hand(frame(c.main, c.sub, body));
        EXPECT_EQ(calls, c.expected) << c.main << "/" << c.sub;
        EXPECT_EQ(!notices.empty(), c.stored) << c.main << "/" << c.sub;
        // The ranking list answer is announced with its id.
        if (c.main == 12 && c.sub == 12) {
            EXPECT_TRUE(sawNotice({12, 12, 4, 0}));
        }
    }
    // The store is not cleared between cases, so it ends with one key for each of the three stored
    // frames: both types padded to three digits, then "end" where the body had xtime, then the hid
    // if there was one.
    EXPECT_STREQ(ctrl->store().FindKeys(""), "009-013-end\n012-012-end-4\n030-001\n");
}

TEST_F(ControlFrames, TheHostCanDropAnEchoedFrame)
{
    ctrl->OpenServerCmd();
    // With this flag set the fixture's host takes the echoed frame away, so the control must
    // neither announce nor store it. The host still sees the whole frame, including its text and
    // closing byte.
    zeroServerCmd = true;
    hand(frame(17, 1, "a=1,", "TXT"));
    ASSERT_EQ(serverFrames.size(), 1u);
    EXPECT_EQ(serverFrames[0], frame(17, 1, "a=1,", "TXT"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(ctrl->store().KeyCount(), 0);
    zeroServerCmd = false;
    hand(frame(17, 1, "a=1,"));
    EXPECT_EQ(ctrl->store().KeyCount(), 1);
    // File transfer frames are never echoed.
    hand(frame(15, 9, std::string("\0\0", 2)));
    // Still two: the dropped frame and the 17/1 frame sent after the flag was cleared.
    EXPECT_EQ(serverFrames.size(), 2u);
    ctrl->CloseServerCmd();
    hand(frame(17, 2, "a=1,"));
    EXPECT_EQ(serverFrames.size(), 2u);
}

TEST_F(ControlFrames, DamagedFramesAreCountedAndIgnored)
{
    const std::string good = frame(17, 1, "a=1,");
    // Literals with zero bytes need an explicit length, or the string would end at the first zero.
    // The split before "ab" keeps those letters out of the hex escape. The good frame is 10 bytes
    // long, so a length of 0x40 (64) points well past its end.
    const std::string cases[] = {
        std::string("\xFF\x00\x00\xFE", 4),          // length 0
        std::string("\xFF\x03\xFE\xFE", 4),          // length 3
        good.substr(0, good.size() - 1) + "\x01",    // no 0xFE at its end
        "\xFF\x40" + good.substr(2),                 // length past the data
        std::string("\xFF\x05\x00" "ab", 5) + "\xFE",// no main type
    };
    for (const std::string& bad : cases) hand(bad);
    EXPECT_EQ(ctrl->damagedFrames(), 5u);
    EXPECT_EQ(ctrl->store().KeyCount(), 0);
}

TEST_F(ControlFrames, ServerTimeAndTimeZone)
{
    // The body holds the time without a leading zero (9:30:00), then the date, each closed by a
    // 0x01 byte. The literal is split because the 2 after \x01 would otherwise be read as part of
    // the escape.
    hand(frame(16, '0', std::string("93000\x01" "20261212\x01")));
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_isdst = -1;
    // The server's time is read as local time of this machine; the -1 above lets mktime work out
    // daylight saving itself.
    const int64_t expected = static_cast<int64_t>(std::mktime(&t));
    EXPECT_NEAR(static_cast<double>(ctrl->GetServerTime64()), static_cast<double>(expected), 2.0);
    // Before a zone is set the control counts as eight hours ahead of Greenwich: 8 * 3600 = 28800
    // seconds.
    EXPECT_EQ(ctrl->GetGreenwichTime64(), ctrl->GetServerTime64() - 28800);
    ctrl->call(quondactrl::kSetServerTmZone, {Variant(int8_t{-5})});
    EXPECT_EQ(ctrl->call(quondactrl::kGetServerTmZone).toInt64(), -5);
    // Greenwich time is server time minus the zone, so a zone of -5 adds 5 * 3600 = 18000 seconds.
    EXPECT_EQ(ctrl->call(quondactrl::kGetGreenwichTime64).toInt64(), ctrl->GetServerTime64() + 18000);
    // The call returns the address of 16-bit fields as an integer. The month counts from 1 here,
    // unlike tm_mon above, and the day is at index 3, not 2.
    const auto* fields = reinterpret_cast<const uint16_t*>(static_cast<intptr_t>(ctrl->call(quondactrl::kGetServerTime).toInt64()));
    EXPECT_EQ(fields[0], 2026);
    EXPECT_EQ(fields[1], 12);
    EXPECT_EQ(fields[3], 12);

    // Not a date: the local time is taken.
    hand(frame(16, 'x', "garbage"));
    EXPECT_NEAR(static_cast<double>(ctrl->GetServerTime64()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(ControlFrames, FileTransferOfTheWrongSizeIsReported)
{
    // Announces a file of 10 bytes. The size of 11 given for the body takes in the literal's own
    // closing zero.
    hand(frame(15, 7, std::string("\0\0name\x01" "10\x01", 11)));
    hand(frame(15, 8, std::string("\0\0abcd", 6)));
    hand(frame(15, 9, std::string("\0\0", 2)));
    const std::vector<Notice> transfer = noticesOf(kNoticeTransfer);
    ASSERT_EQ(transfer.size(), 3u);
    EXPECT_EQ(transfer[0], (Notice{15, 7, 10, 0}));
    EXPECT_EQ(transfer[1], (Notice{15, 8, 4, 0}));
    // Only 4 of the 10 announced bytes came, so the end frame 15/9 is reported with subtype 10 and
    // the announced size.
    EXPECT_EQ(transfer[2], (Notice{15, 10, 10, 0}));
}

TEST_F(ControlFrames, LoginAnswersSetTheFlagAndAcceptedOnesQueueTwoRequests)
{
    hand(frame(9, 13, "xtime=20261201,"));
    // The text is split from \x01 because its first letter, A, is also a hex digit.
    hand(frame(14, 3, "\x01" "Account locked"));
    ASSERT_EQ(noticesOf(kNoticeLogin).size(), 1u);
    EXPECT_EQ(noticesOf(kNoticeLogin)[0].text, "Account locked");
    // The flag tells that an answer came, not that it was a yes: it is set after this refusal too,
    // while the send queue stays empty.
    EXPECT_TRUE(ctrl->loggedIn());
    EXPECT_EQ(ctrl->sendQueueCount(), 0);
    // An accepted login is announced with -1, puts two requests in the send queue and leaves the
    // watchdog timer at 10000.
    hand(frame(14, 25, "\x01" "OK"));
    EXPECT_EQ(noticesOf(kNoticeLogin)[1], (Notice{14, 25, 0, -1}));
    EXPECT_EQ(ctrl->sendQueueCount(), 2);
    EXPECT_EQ(ctrl->window().timerInterval(kTimerWatchdog), 10000u);
}

class ControlEvents : public ControlTest {
protected:
    // Copies a record into a malloc block that is handed over by address and not freed here. The
    // plain assignment into raw memory needs T to be a simple struct.
    template <class T>
    T* record(const T& value)
    {
        auto* p = static_cast<T*>(std::malloc(sizeof(T)));
        *p = value;
        return p;
    }
    // Only queues the message, with the record's address as its LPARAM; nothing is handled before
    // the event loop turns.
    void post(platform::UINT msg, void* rec)
    {
        ctrl->window().postMessage(msg, 0, static_cast<platform::LPARAM>(reinterpret_cast<intptr_t>(rec)));
    }
};

TEST_F(ControlEvents, TheEventSwitchDropsPostedEventsButNotCloudSync)
{
    int cloud = 0, ticks = 0;
    sink.on(quondactrl::kOnCloudsSyn, [&](platform::Args) { ++cloud; });
    // The second argument is the address of the tick data. It is read inside the handler because
    // the block belongs to the control.
    sink.on(quondactrl::kOnTick, [&](platform::Args a) {
        ++ticks;
        EXPECT_EQ(*reinterpret_cast<const int*>(static_cast<intptr_t>(a[1].toInt64())), 77);
    });
    auto postAll = [&] {
        // Blocks handed with the records belong to the control from here on (the leak
        // checker sees any that is not freed).
        void* text = std::malloc(8);
        auto* tick = static_cast<int*>(std::malloc(sizeof(int)));
        *tick = 77;
        post(KT_MSG_NOTICE, record(NoticeRecord{3, 4, static_cast<int64_t>(reinterpret_cast<intptr_t>(text)), -1}));
        post(KT_MSG_TICK, record(DataRecord{1, static_cast<int64_t>(reinterpret_cast<intptr_t>(tick))}));
        post(KT_MSG_CLOUDSYN, record(CloudSynRecord{1, 0, 0}));
        // Delivers all three messages before returning, so the counters can be checked straight
        // after each call.
        QCoreApplication::processEvents();
    };
    ctrl->call(quondactrl::kSetEvent, {Variant(1)}); // SetEvent(1): off, only -1 is on
    postAll();
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(ticks, 0);
    // The cloud record gets through while the switch is off. The counters are not reset, so the
    // second round must bring this one to 2 and the others to 1.
    EXPECT_EQ(cloud, 1);

    ctrl->call(quondactrl::kSetEvent, {Variant(true)}); // the automation true, -1
    postAll();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(cloud, 2);
}

TEST_F(ControlEvents, InterfaceIsReachableByDispatchNumberAndName)
{
    // Hosts may bind by number as well as by name, so these pairs have to stay as they are.
    // Methods and events are numbered separately: ConnectServer and OnQuoteNotice are both 1.
    struct Entry {
        const char16_t* name;
        platform::DISPID id;
    } methods[] = {{u"ConnectServer", 1}, {u"Disconnect", 5},          {u"LogServer", 6},
                   {u"OpenServerCmd", 7}, {u"CloseServerCmd", 8},      {u"GetNetworkFlow", 9},
                   {u"GetServerTime", 10}, {u"GetServerTime64", 11},   {u"SendCmd", 14},
                   {u"GetData", 23},      {u"GetHandle", 24},          {u"ShowErrMsgBox", 32},
                   {u"OpenServerCmdToFile", 39}, {u"CloseServerCmdToFile", 40}, {u"SetServerTmZone", 47},
                   {u"GetServerTmZone", 48}, {u"GetGreenwichTime64", 49}, {u"SetEvent", 50},
                   {u"ResolveSerCmdUser", 58}, {u"HostAddress", 3}, {u"HostPort", 4}},
      events[] = {{u"OnQuoteNotice", 1}, {u"OnServerCmd", 2}, {u"OnData", 3},       {u"OnSendCmd", 4}, {u"OnTick", 5},
                  {u"OnHistory", 6},     {u"OnQuote", 7},     {u"OnSymbolChange", 8}, {u"OnCloudsSyn", 9}};
    for (const Entry& e : methods) EXPECT_EQ(ctrl->idOfName(e.name), e.id);
    for (const Entry& e : events) EXPECT_EQ(ctrl->eventIdOfName(e.name), e.id);
    // The handle is the control's own address as an integer.
    EXPECT_EQ(ctrl->call(quondactrl::kGetHandle).toInt64(), static_cast<int64_t>(reinterpret_cast<intptr_t>(ctrl.get())));
    EXPECT_EQ(ctrl->get(quondactrl::kHostPort).toInt64(), 80); // the default port

    // SendCmd through the interface: at most 260 bytes are queued.
    uint8_t bytes[261] = {0xFF, 1, 1};
    EXPECT_EQ(ctrl->call(quondactrl::kSendCmd, {Variant::byRef(bytes), Variant(int16_t{261})}).toInt64(), 0);
    EXPECT_EQ(ctrl->sendQueueCount(), 0);
    EXPECT_EQ(ctrl->call(quondactrl::kSendCmd, {Variant::byRef(bytes), Variant(int16_t{260})}).toInt64(), 0);
    EXPECT_EQ(ctrl->call(quondactrl::kSendCmd, {Variant::byRef(bytes), Variant(int16_t{-1})}).toInt64(), 0);
    // All three calls return 0, so only the queue count tells them apart: 261 bytes and a negative
    // length are turned away, 260 bytes are queued.
    EXPECT_EQ(ctrl->sendQueueCount(), 1);
}

TEST(QuondaClass, RegistersByClassIdAndProgramId)
{
    app();
    platform::MessageBoxRecorder boxes;
    platform::ClassTable table;
    QuondaRegisterClasses(table);
    EXPECT_NE(table.find(u"{48DD59B7-4DDF-4AF0-B9EF-A36F45261837}"), nullptr);
    // The same class must be creatable by its program id; a null result has to stop the test
    // before the object is used.
    auto object = table.create(u"QUONDA.QuondaCtrl.1");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->idOfName(u"LogServer"), 6);
}

TEST(QuondaCodec, AMissingCodecIsReportedAndTheControlStaysUsable)
{
    app();
    const std::filesystem::path empty = std::filesystem::path(std::getenv("TESSEL_TEST_SCRATCH")) / "empty-program-dir";
    std::filesystem::create_directories(empty);
    // Has to be set before the control is built, since the libraries are looked for during
    // construction.
    setenv("TESSEL_PROGRAM_DIR", (empty.string() + "/").c_str(), 1);
    platform::MessageBoxRecorder boxes;
    {
        // The inner scope ends this control before the variable is removed again.
        CQuondaCtrl ctrl;
        EXPECT_TRUE(boxes.sawText(u"Load Wardex.dll Err"));
        EXPECT_FALSE(ctrl.codec().loaded());
        EXPECT_FALSE(ctrl.logLibrary().bound());
        // With no log library bound, writing a line returns 0 instead of failing; a bound library
        // gives 1.
        EXPECT_EQ(ctrl.WriteLog("%d", 1), 0);
    }
    unsetenv("TESSEL_PROGRAM_DIR");
    // A control built after the variable is gone finds the codec again, so the earlier failure
    // does not stick to the process.
    CQuondaCtrl found;
    EXPECT_TRUE(found.codec().loaded());
    EXPECT_NE(found.codec().makeLoginCommand, nullptr);
    EXPECT_NE(found.codec().quoteDecode, nullptr);
}

} // namespace

namespace {

TEST_F(ControlFrames, KeyedStoreThroughTheInterface)
{
    // The key is made of the two types and the values of exc, ctype and cid: 009-013-1-2-300.
    hand(frame(9, 13, "exc=1,ctype=2,cid=300,name=\xA5\x78\xC6\x57,"));
    // Rows of list 7 are keyed by hid and cnt (012-012-7-3), while the frame with xtime gets the
    // end key (012-012-end-7).
    hand(frame(12, 12, "hid=7,cnt=3,"));
    hand(frame(12, 12, "hid=7,xtime=1,"));
    // Keys are matched by their beginning and each one found is followed by a line break.
    EXPECT_EQ(ctrl->call(quondactrl::kFindKey, {Variant(u"012-012-")}).toBstr(), u"012-012-7-3\n012-012-end-7\n");
    EXPECT_EQ(ctrl->call(quondactrl::kFindKey, {Variant(u"")}).toBstr(), u"009-013-1-2-300\n012-012-7-3\n012-012-end-7\n");
    // 44 and 61 are the character codes of the comma between fields and the equals sign inside
    // them.
    EXPECT_EQ(ctrl->call(quondactrl::kGetDataInfo, {Variant(u"009-013-1-2-300"), Variant(u"cid"), Variant(44), Variant(61)}).toBstr(), u"300");
    // The frame has no field called id; the answer comes from the tail of cid, so a short name can
    // match a longer one.
    EXPECT_EQ(ctrl->call(quondactrl::kGetDataInfo, {Variant(u"009-013-1-2-300"), Variant(u"id"), Variant(44), Variant(61)}).toBstr(), u"300");
    // An unknown field or an unknown key gives an empty string, not an error.
    EXPECT_EQ(ctrl->call(quondactrl::kGetDataInfo, {Variant(u"009-013-1-2-300"), Variant(u"zz"), Variant(44), Variant(61)}).toBstr(), u"");
    EXPECT_EQ(ctrl->call(quondactrl::kGetDataInfo, {Variant(u"none"), Variant(u"cid"), Variant(44), Variant(61)}).toBstr(), u"");
    // Big5 names come out in the user's script: simplified unless the language is traditional.
    const std::u16string name = ctrl->GetDataInfo(u"009-013-1-2-300", u"name", 44, 61);
    EXPECT_TRUE(name == u"台湾" || name == u"台灣");
    EXPECT_EQ(name == u"台灣", platform::isTraditionalChinese(platform::userUiLanguage()));
}

TEST_F(ControlEvents, OsInfoIsRewrittenOnlyWhenLanguageOrSystemChange)
{
    KtRegistry reg(u"QuondaOCX\\OsInfo");
    uint16_t lang = 0;
    ASSERT_TRUE(reg.ReadLangId(lang));
    EXPECT_EQ(lang, platform::userUiLanguage());
    char16_t text[64] = {};
    ASSERT_TRUE(reg.ReadString(u"DayName0", text, 64));
    EXPECT_FALSE(std::u16string(text).empty());
    // A marker in place of the written value: it survives as long as the next control does not
    // rewrite the key.
    reg.WriteString(u"UpDate", u"kept");
    // The old control is destroyed first; assigning the new one directly would have both alive for
    // a moment.
    ctrl.reset();
    ctrl = std::make_unique<CQuondaCtrl>(&clock);
    ASSERT_TRUE(reg.ReadString(u"UpDate", text, 64));
    EXPECT_EQ(std::u16string(text), u"kept");
    // A stored language that differs from the user's makes the next control write the values
    // again, which replaces the marker.
    reg.WriteWord(u"LangId", 9999);
    ctrl.reset();
    ctrl = std::make_unique<CQuondaCtrl>(&clock);
    ASSERT_TRUE(reg.ReadString(u"UpDate", text, 64));
    EXPECT_NE(std::u16string(text), u"kept");
}

TEST(QuondaLog, TheLogLibraryIsBoundAndWritesBelowTheDataRoot)
{
    app();
    platform::MessageBoxRecorder boxes;
    CQuondaCtrl ctrl;
    ASSERT_TRUE(ctrl.logLibrary().bound());
    EXPECT_EQ(ctrl.WriteLog("frame %d", 7), 1);
    const std::filesystem::path folder = ctrl.paths().dataRoot + ctrl.paths().baseName + "-Log";
    // The write has already returned 1, but the file may appear later, hence the wait.
    EXPECT_TRUE(pumpUntilFile(folder));
}

} // namespace
