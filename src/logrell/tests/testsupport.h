#pragma once
// Helpers shared by the log library's tests: scratch folders, file contents, a collector of log
// server records and a bounded wait.

#include "logrell/logrecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace logrelltest {

// A fresh folder of the current test below the test scratch folder, ending in '/'.
inline std::string ScratchFolder()
{
    const char* root = std::getenv("TESSEL_TEST_SCRATCH");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp/logrell-tests")
        / info->test_suite_name() / info->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Polls condition every millisecond for up to 30 s (a loaded machine can be slow).
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One record as the server's callback saw it.
struct SeenRecord {
    uint16_t type = 0;
    uint32_t processId = 0; // line records only
    uint32_t threadId = 0;
    std::string text;
};

// Collects the records of a server callback; the callback's user value picks the collector.
class RecordCollector {
public:
    RecordCollector() { Slot() = this; }
    ~RecordCollector() { Slot() = nullptr; }

    static void Callback(const void* record, int length, uint32_t /*user*/)
    {
        RecordCollector* self = Slot();
        ASSERT_TRUE(self);
        ASSERT_TRUE(IsValidLogRecord(record, length));
        const char* bytes = static_cast<const char*>(record);
        SeenRecord seen;
        LogRecordHead head;
        std::memcpy(&head, bytes, sizeof(head));
        seen.type = head.type;
        size_t textAt = sizeof(head);
        if (head.type == kLogRecordLine) {
            LogLineHead line;
            std::memcpy(&line, bytes, sizeof(line));
            seen.processId = line.processId;
            seen.threadId = line.threadId;
            textAt = sizeof(line);
        }
        if (static_cast<size_t>(length) > textAt)
            seen.text.assign(bytes + textAt, static_cast<size_t>(length) - textAt - 1);
        std::lock_guard lock(self->mutex);
        self->records.push_back(seen);
    }

    std::vector<SeenRecord> Records() const
    {
        std::lock_guard lock(mutex);
        return records;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SeenRecord& r : Records())
            texts.push_back(r.text);
        return texts;
    }
    bool HasText(const std::string& text) const
    {
        for (const SeenRecord& r : Records())
            if (r.text == text)
                return true;
        return false;
    }
    bool WaitForText(const std::string& text) const
    {
        return WaitUntil([&] { return HasText(text); });
    }

private:
    static RecordCollector*& Slot()
    {
        static RecordCollector* current = nullptr;
        return current;
    }
    mutable std::mutex mutex;
    std::vector<SeenRecord> records;
};

} // namespace logrelltest
