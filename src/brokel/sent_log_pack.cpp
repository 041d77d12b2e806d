/*
 * Packs a folder tree into a single file and restores it. The file holds a header, a data area
 * with the file contents, and a zlib-compressed directory of PackEntry records. Packing lists the
 * tree first, then fills the data area while noting each offset in its entry, and writes the
 * directory last. Entries name their parent by index and a parent precedes its children, which
 * lets unpacking build paths in one pass. Unpacking checks the whole directory before it creates
 * the first file.
 */
#include "brokel/sent_log_pack.h"

#include "brokel/profile_file.h"

#include <QSaveFile>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace brokel {

namespace fs = std::filesystem;

namespace {

constexpr char kMarker[8] = {'v', 'w', 'r', '_', 'p', 'a', 'c', 'k'};
// Entries of one package: far more files than a day of logs makes, small enough that the
// directory's size stays well within memory.
constexpr uint32_t kMaxEntries = 1u << 20;
// zlib's deflate never shrinks data by more than about 1032 to 1.
constexpr uint64_t kMaxRatio = 1032;
// Contents of files with these endings are stored without another round of compression.
// storedAsItIs lowers the name before comparing, so the endings here must be in lower case.
constexpr const char* kStoredEndings[] = {".zip", ".rar", ".jpg", "jpeg", ".rm", ".rmvb", ".avi",
                                          ".mp3", ".mp4", ".mpg", ".wmv"};

// The result is false in every case, so a caller can report and leave in one return statement; why
// may be null.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

int failWith(std::string* why, std::string text, int code) {
    fail(why, std::move(text));
    return code;
}

bool storedAsItIs(const std::string& name) {
    std::string lower = name;
    // tolower is undefined for negative values other than EOF, so the bytes of non-ASCII names go
    // in as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ending : kStoredEndings) {
        const std::size_t n = std::strlen(ending);
        if (lower.size() >= n && lower.compare(lower.size() - n, n, ending) == 0) return true;
    }
    return false;
}

// Counts 100-nanosecond steps since 1601 and stores the low half first. The start of 1970 gives
// 116444736000000000, that is 0xD53E8000 in out[0] and 0x019DB1DE in out[1].
void setFileTime(uint32_t out[2], const struct timespec& time) {
    constexpr uint64_t kEpochDifference = 11644473600ULL; // seconds from 1601 to 1970
    const uint64_t value = (static_cast<uint64_t>(time.tv_sec) + kEpochDifference) * 10000000ULL +
                           static_cast<uint64_t>(time.tv_nsec) / 100;
    out[0] = static_cast<uint32_t>(value);
    out[1] = static_cast<uint32_t>(value >> 32);
}

struct Listed {
    PackEntry entry{};
    fs::path path;
};

// Gives false, and the item is left out of the package, when stat fails or the name is empty or
// longer than 259 bytes. Size fields stay zero for a folder.
bool makeEntry(const fs::path& path, int32_t parent, Listed& out) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return false;
    const std::string name = path.filename().string();
    if (name.empty() || name.size() > 259) return false;
    out = Listed{};
    out.path = path;
    PackFindData& f = out.entry.find;
    f.attributes = S_ISDIR(info.st_mode) ? kPackFolderAttribute : 32;
    setFileTime(f.creationTime, info.st_ctim);
    setFileTime(f.accessTime, info.st_atim);
    setFileTime(f.writeTime, info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        f.sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(info.st_size) >> 32);
        f.sizeLow = static_cast<uint32_t>(info.st_size);
    }
    std::memcpy(f.name, name.data(), name.size());
    out.entry.parent = parent;
    return true;
}

// The folder's contents in name order, each sub-folder followed by its own contents.
void listFolder(const fs::path& folder, int32_t parent, std::vector<Listed>& out) {
    std::error_code ec;
    std::vector<fs::path> names;
    for (const auto& item : fs::directory_iterator(folder, ec)) names.push_back(item.path());
    // The directory iterator gives no fixed order; sorting makes the same tree list the same way
    // each time.
    std::sort(names.begin(), names.end());
    for (const auto& path : names) {
        Listed listed;
        if (!makeEntry(path, parent, listed)) continue;
        const bool isFolder = listed.entry.find.attributes & kPackFolderAttribute;
        out.push_back(std::move(listed));
        // The folder was pushed just before, so its index is size minus one. With the top folder
        // at 0 and sub-folder a at 1, a file inside a is entry 2 with parent 1.
        if (isFolder) listFolder(path, static_cast<int32_t>(out.size() - 1), out);
    }
}

// Appends to out: the string grows to zlib's worst case, then is cut back to the bytes really
// written. After a failure the tail is left oversized, so the caller must drop the buffer.
bool compressInto(std::string_view data, std::string& out, uint32_t& length) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    const std::size_t at = out.size();
    out.resize(at + size);
    if (compress(reinterpret_cast<Bytef*>(out.data() + at), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
        return false;
    out.resize(at + size);
    length = static_cast<uint32_t>(size);
    return true;
}

// A name the unpacker may create in its own folder.
bool plainName(const char* name, std::size_t capacity, std::string& out) {
    // A name that fills the whole field has no closing zero and is refused, as is an empty one.
    const std::size_t length = strnlen(name, capacity);
    if (length == 0 || length == capacity) return false;
    out.assign(name, length);
    return out != "." && out != ".." && out.find_first_of("/\\") == std::string::npos;
}

// Inflates one stream into a file written whole, never more than limit bytes.
bool inflateToFile(std::string_view stream, uint32_t limit, const std::string& path, std::string* why) {
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed stream
    // leaves an existing file at path as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return fail(why, "cannot create " + path);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail(why, "zlib cannot start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::array<char, 65536> chunk;
    uint64_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = chunk.size() - z.avail_out;
        produced += got;
        // The limit is tested before the write, so the chunk that passes it never reaches the
        // file.
        if (produced > limit) status = Z_DATA_ERROR;
        else if (got > 0 && file.write(chunk.data(), static_cast<qint64>(got)) != static_cast<qint64>(got)) status = Z_ERRNO;
        if (status == Z_OK && got == 0 && z.avail_in == 0) status = Z_BUF_ERROR; // the stream ends early
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        file.cancelWriting();
        return fail(why, "the contents of " + path + " are not a whole zlib stream of their stated size");
    }
    if (!file.commit()) return fail(why, "cannot write " + path);
    return true;
}

} // namespace

int packSentLog(const std::string& folder, const std::string& package, std::string* why) {
    std::vector<Listed> entries;
    std::error_code ec;
    Listed top;
    fs::path topPath = fs::path(folder).lexically_normal();
    // A trailing slash leaves the path without a last name, which makeEntry would refuse:
    // "logs/day/" becomes "logs/day", and the top entry is called "day".
    if (!topPath.has_filename()) topPath = topPath.parent_path();
    // When folder is not a directory the list stays empty, and a package with no entries is still
    // written.
    if (fs::is_directory(folder, ec) && makeEntry(topPath, -1, top)) {
        entries.push_back(std::move(top));
        listFolder(folder, 0, entries);
    }
    if (entries.size() > kMaxEntries) return failWith(why, "too many files to pack", 0);

    std::string data;
    for (auto& listed : entries) {
        PackEntry& e = listed.entry;
        if (e.find.attributes & kPackFolderAttribute) continue;
        if (e.find.sizeHigh != 0) return failWith(why, listed.path.string() + " is 4 GB or larger", 0);
        // Offsets count from the start of the data area, not of the file.
        e.offset = static_cast<uint32_t>(data.size());
        std::string contents;
        readWholeFile(listed.path.string(), contents); // an unreadable file packs as empty contents
        // A stored file keeps compressed and streamLength at zero, and unpacking takes its length
        // from sizeLow instead.
        if (storedAsItIs(e.find.name)) {
            data.append(contents);
        } else {
            if (!compressInto(contents, data, e.streamLength)) return failWith(why, "zlib cannot compress", 0);
            e.compressed = 1;
        }
        // Tested after each file, so the next entry's offset and the directory offset, which adds
        // the header, still fit in 32 bits.
        if (data.size() > UINT32_MAX - 2 * sizeof(PackHeader)) return failWith(why, "the package would pass 4 GB", 0);
    }

    std::string directory;
    // The entries go out as raw memory, so any change to the layout of PackEntry changes the file
    // format. This has to follow the loop above, which fills in offsets and lengths.
    for (const auto& listed : entries)
        directory.append(reinterpret_cast<const char*>(&listed.entry), sizeof(PackEntry));
    std::string compressedDirectory;
    uint32_t directoryLength = 0;
    if (!compressInto(directory, compressedDirectory, directoryLength)) return failWith(why, "zlib cannot compress", 0);

    PackHeader header{};
    std::memcpy(header.marker, kMarker, sizeof kMarker);
    header.version = 1;
    header.directoryOffset = static_cast<uint32_t>(sizeof(PackHeader) + data.size());
    header.directoryVersion = 1;
    header.entryCount = static_cast<uint32_t>(entries.size());
    header.directoryLength = directoryLength;
    header.dataOffset = sizeof(PackHeader);

    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(data).append(compressedDirectory);
    if (!writeFileAtomically(package, bytes)) return failWith(why, "cannot create " + package, 0);
    return 1;
}

// Returns 1 on success, 0 when the package cannot be read, and -1 when it is damaged or something
// cannot be written. A write failure part way leaves the items already created in place.
int unpackSentLog(const std::string& package, const std::string& into, std::string* why) {
    std::string bytes;
    if (!readWholeFile(package, bytes)) return failWith(why, "cannot open " + package, 0);
    const auto damaged = [&](std::string text) { return failWith(why, package + " is damaged: " + text, -1); };

    PackHeader header{};
    if (bytes.size() < sizeof header) return damaged("shorter than its header");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.marker, kMarker, sizeof kMarker) != 0) return damaged("no package marker");
    // The sum is made in 64 bits because two 32-bit values could wrap round. The lower bound on
    // directoryOffset keeps the size of the data area below from going negative.
    if (header.dataOffset != sizeof header || header.directoryOffset < sizeof header ||
        static_cast<uint64_t>(header.directoryOffset) + header.directoryLength > bytes.size())
        return damaged("offsets outside the file");
    // The count comes from the file, so it is limited before memory is reserved for that many
    // entries.
    if (header.entryCount > kMaxEntries) return damaged("too many entries");

    std::vector<PackEntry> entries(header.entryCount);
    uLongf directorySize = static_cast<uLongf>(entries.size() * sizeof(PackEntry));
    const uLongf expected = directorySize;
    if (uncompress(reinterpret_cast<Bytef*>(entries.data()), &directorySize,
                   reinterpret_cast<const Bytef*>(bytes.data() + header.directoryOffset), header.directoryLength) != Z_OK ||
        directorySize != expected)
        return damaged("the directory does not hold its entries");

    // Every entry is checked before anything is written.
    const std::string_view area(bytes.data() + header.dataOffset, header.directoryOffset - header.dataOffset);
    std::vector<fs::path> paths(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        std::string name;
        if (!plainName(e.find.name, sizeof e.find.name, name)) return damaged("entry " + std::to_string(i) + " has no plain name");
        // A parent must have a smaller index and be a folder, so paths[parent] is already filled
        // in and no cycle can arise; entry 3 naming 3 as its parent is refused.
        if (e.parent < -1 || e.parent >= static_cast<int32_t>(i) ||
            (e.parent >= 0 && !(entries[static_cast<std::size_t>(e.parent)].find.attributes & kPackFolderAttribute)))
            return damaged("entry " + name + " has no folder before it");
        paths[i] = (e.parent < 0 ? fs::path(into) : paths[static_cast<std::size_t>(e.parent)]) / name;
        if (e.find.attributes & kPackFolderAttribute) continue;
        const uint64_t length = e.compressed ? e.streamLength : e.find.sizeLow;
        if (e.compressed > 1 || static_cast<uint64_t>(e.offset) + length > area.size())
            return damaged("the contents of " + name + " lie outside the data area");
        // A stream of 100 bytes may claim at most 1032 * 100 + 64 = 103264 bytes.
        if (e.compressed && e.find.sizeLow > kMaxRatio * e.streamLength + 64)
            return damaged("the size of " + name + " is past what its stream can hold");
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        const std::string path = paths[i].string();
        std::error_code ec;
        if (e.find.attributes & kPackFolderAttribute) {
            // Parents come first in the list, so a file's folder exists by the time the file is
            // written. A folder that was already there is accepted, which is why the test is on
            // the folder and not on ec.
            fs::create_directories(paths[i], ec);
            if (!fs::is_directory(paths[i], ec)) return failWith(why, "cannot create the folder " + path, -1);
            continue;
        }
        if (e.compressed) {
            if (!inflateToFile(area.substr(e.offset, e.streamLength), e.find.sizeLow, path, why)) return -1;
        } else if (!writeFileAtomically(path, area.substr(e.offset, e.find.sizeLow))) {
            return failWith(why, "cannot write " + path, -1);
        }
    }
    return 1;
}

} // namespace brokel
