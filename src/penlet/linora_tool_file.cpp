// The tool object's line file: every live line of every chart, with its record byte for byte and
// its chart record, saved and loaded (appended) through the framed file of line_file.h. A file
// whose lines do not fit its payload, or name a tool or a record size the library does not have,
// loads nothing.
#include "penlet/line_file.h"
#include "penlet/linora_tool.h"

#include "basic/ktfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace penlet {

namespace {

// Per line: library index, tool index, name (20 UTF-16 units), record size; then the record,
// the aux size and the aux record.
constexpr std::size_t kLineHead = 4 + 4 + 40 + 4;
constexpr std::uint32_t kMaxAux = 65'536;

// Writes at the cursor and moves it on.
void store(std::uint8_t*& at, const void* data, std::size_t size)
{
    if (size != 0)
        std::memcpy(at, data, size);
    at += size;
}

template <class T>
void store(std::uint8_t*& at, T value)
{
    store(at, &value, sizeof value);
}

template <class T>
T read(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// One line of a payload, as found there.
struct StoredLine {
    std::int32_t libraryIndex;
    std::int32_t toolIndex;
    const std::uint8_t* name;
    std::uint32_t recordSize;
    const std::uint8_t* record;
    std::uint32_t auxSize;
    const std::uint8_t* aux;
};

} // namespace

bool LinoraTool::SaveFile(const platform::Bstr& fileName)
{
    const std::string path = KtFilePath(fileName.c_str());
    const auto live = [](const std::unique_ptr<DrawLineItem>& line) { return line->flag == 0xFF && line->record; };
    // The file is laid out once, in one buffer of its exact size.
    std::uint32_t count = 0;
    std::size_t payloadSize = 4;
    for (const auto& line : lines_)
        if (live(line)) {
            ++count;
            payloadSize += kLineHead + std::size_t(line->size) + 4 + line->aux.size();
        }
    if (count == 0) {
        std::remove(path.c_str());
        return false;
    }
    std::vector<std::uint8_t> file = lineFileBuffer(payloadSize);
    if (file.empty())
        return false;
    std::uint8_t* at = file.data() + kLineFileHeader;
    store(at, count);
    for (const auto& line : lines_) {
        if (!live(line))
            continue;
        store(at, line->libraryIndex);
        store(at, line->toolIndex);
        store(at, line->name, sizeof line->name);
        store(at, std::uint32_t(line->size));
        store(at, line->record, std::size_t(line->size));
        store(at, std::uint32_t(line->aux.size()));
        store(at, line->aux.data(), line->aux.size());
    }
    const std::int64_t now = std::int64_t(std::time(nullptr));
    return writeLineFile(path, file, now, now / (1 + std::rand() % 8));
}

bool LinoraTool::LoadFile(const platform::Bstr& fileName)
{
    const std::optional<std::vector<std::uint8_t>> payload = readLineFile(KtFilePath(fileName.c_str()));
    if (!payload || payload->size() < 4)
        return false;
    // Every line is checked before any is taken.
    const std::uint8_t* at = payload->data() + 4;
    const std::uint8_t* const end = payload->data() + payload->size();
    const std::uint32_t count = read<std::uint32_t>(payload->data());
    std::vector<StoredLine> stored;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (std::size_t(end - at) < kLineHead)
            return false;
        StoredLine s{read<std::int32_t>(at), read<std::int32_t>(at + 4), at + 8, read<std::uint32_t>(at + 48),
                     at + kLineHead, 0, nullptr};
        if (s.libraryIndex != 0 || s.toolIndex < 0 || std::size_t(s.toolIndex) >= tools_.size())
            return false;
        const std::uint32_t type = std::uint32_t(s.toolIndex) + 1;
        if (s.recordSize != std::uint32_t(linora::recordSize(type)) || std::size_t(end - s.record) < s.recordSize + 4u ||
            read<std::uint32_t>(s.record) != type)
            return false;
        s.auxSize = read<std::uint32_t>(s.record + s.recordSize);
        s.aux = s.record + s.recordSize + 4;
        if (s.auxSize > kMaxAux || std::size_t(end - s.aux) < s.auxSize)
            return false;
        stored.push_back(s);
        at = s.aux + s.auxSize;
    }
    if (at != end)
        return false;
    for (const StoredLine& s : stored) {
        const DrawLineItem& tool = *tools_[std::size_t(s.toolIndex)];
        auto line = std::make_unique<DrawLineItem>();
        line->libraryIndex = s.libraryIndex;
        line->toolIndex = s.toolIndex;
        std::memcpy(line->name, s.name, sizeof line->name);
        line->binding = tool.binding;
        // The library takes a copy of the stored record with drawing objects of this process.
        std::vector<std::uint8_t> record(s.record, s.record + s.recordSize);
        line->binding->InitDrawRes(record.data());
        line->record = line->binding->GetInfo();
        line->size = line->binding->GetInfoSize();
        line->aux.assign(s.aux, s.aux + s.auxSize);
        lines_.push_back(std::move(line));
    }
    rebuildShown();
    invalidateWindow();
    return true;
}

} // namespace penlet
