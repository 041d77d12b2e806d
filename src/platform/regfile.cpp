/*
 * Turns a list of registry keys into the bytes of an export file and back. Encoding writes each
 * key's record, then a name record and a data record for each of its values. Decoding walks the
 * records in that order and attaches values to the key read last, so the order of records carries
 * the structure. Both directions work on whole files in memory.
 */
#include "platform/regfile.h"

#include <cstring>

namespace platform {

namespace {

// 17 characters and a terminator make 18 bytes, which fit the 20-byte field; the zeroed header
// supplies the rest.
const char kTag[] = "The TwUserRegFile";

enum : uint8_t { kKindKey = 0, kKindName = 1, kKindData = 2 };

void appendRecord(std::vector<uint8_t> &out, uint8_t kind, uint32_t type, uint32_t root,
                  const void *payload, size_t length)
{
    // Zeroing the head also clears its three padding bytes, so equal input gives equal files.
    RegRecordHead head{};
    head.length = static_cast<uint32_t>(length);
    head.kind = kind;
    head.type = type;
    head.root = root;
    const auto *h = reinterpret_cast<const uint8_t *>(&head);
    out.insert(out.end(), h, h + sizeof head);
    const auto *p = static_cast<const uint8_t *>(payload);
    out.insert(out.end(), p, p + length);
}

void appendText(std::vector<uint8_t> &out, uint8_t kind, uint32_t root, const std::u16string &text)
{
    // UTF-16 with its terminator; c_str() carries the terminator.
    appendRecord(out, kind, 0, root, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

// Takes the text up to its first NUL. A payload without a terminator is still read within bounds,
// as the string supplies its own; an odd last byte is dropped. Six bytes holding "ab" and a
// terminator give 3 units, cut to 2.
std::u16string textOf(const uint8_t *p, size_t length)
{
    std::u16string s(length / 2, u'\0');
    std::memcpy(s.data(), p, s.size() * 2);
    s.resize(std::char_traits<char16_t>::length(s.c_str()));
    return s;
}

bool fail(std::string *error, const char *why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::vector<uint8_t> encodeRegFile(const std::vector<RegFileKey> &keys)
{
    // Leaves room for the header, which is filled in last because its sizes are known only once
    // the records are written.
    std::vector<uint8_t> out(sizeof(RegFileHeader));
    for (const RegFileKey &key : keys) {
        appendText(out, kKindKey, key.root, key.path);
        for (const RegValue &v : key.values) {
            appendText(out, kKindName, key.root, v.name);
            appendRecord(out, kKindData, v.type, key.root, v.data.data(), v.data.size());
        }
    }
    RegFileHeader header{};
    std::memcpy(header.tag, kTag, sizeof kTag);
    header.totalSize = static_cast<uint32_t>(out.size());
    header.bodySize = static_cast<uint32_t>(out.size() - sizeof header);
    header.version = kRegFileVersion;
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

std::optional<std::vector<RegFileKey>> decodeRegFile(const std::vector<uint8_t> &file,
                                                     std::string *error)
{
    RegFileHeader header{};
    if (file.size() < sizeof header) {
        fail(error, "the file is shorter than its header");
        return std::nullopt;
    }
    std::memcpy(&header, file.data(), sizeof header);
    if (header.totalSize != file.size() || header.bodySize != file.size() - sizeof header) {
        fail(error, "the file's size does not match its header");
        return std::nullopt;
    }
    if (header.version != kRegFileVersion) {
        fail(error, "the file has an unknown version");
        return std::nullopt;
    }

    std::vector<RegFileKey> keys;
    size_t pos = sizeof header;
    // Reads the record at pos; false when it runs past the end of the file.
    auto next = [&](RegRecordHead &head, const uint8_t *&payload) {
        // Compared by subtraction: pos never passes the file's size, so nothing wraps, while
        // adding an untrusted length might. With 28 bytes left, the 16-byte head allows a payload
        // of at most 12.
        if (file.size() - pos < sizeof head)
            return false;
        std::memcpy(&head, file.data() + pos, sizeof head);
        if (file.size() - pos - sizeof head < head.length)
            return false;
        payload = file.data() + pos + sizeof head;
        pos += sizeof head + head.length;
        return true;
    };
    while (pos < file.size()) {
        RegRecordHead head{};
        const uint8_t *payload = nullptr;
        if (!next(head, payload)) {
            fail(error, "a record runs past the end of the file");
            return std::nullopt;
        }
        if (head.kind == kKindKey) {
            keys.push_back({head.root, textOf(payload, head.length), {}});
        } else if (head.kind == kKindName) {
            if (keys.empty()) {
                fail(error, "a value comes before any key");
                return std::nullopt;
            }
            RegValue value;
            value.name = textOf(payload, head.length);
            RegRecordHead dataHead{};
            const uint8_t *data = nullptr;
            // The data record is consumed here together with its name, so the outer loop next sees
            // a new name or key.
            if (!next(dataHead, data) || dataHead.kind != kKindData) {
                fail(error, "a value name is not followed by its data");
                return std::nullopt;
            }
            value.type = dataHead.type;
            value.data.assign(data, data + dataHead.length);
            keys.back().values.push_back(std::move(value));
        } else {
            // A data record without a name before it also ends up here.
            fail(error, "a record of unknown kind");
            return std::nullopt;
        }
    }
    return keys;
}

} // namespace platform
