// Reference tables: the versions file, the system modes and the table files.
#include "brokel/reference_data.h"

#include "brokel/profile_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brokel {

namespace {

constexpr const char* kVersions = "Versions.ini";
constexpr const char* kExchCateFile = "ExchCate.ini";
constexpr const char* kFieldRefFile = "FieldRef.ini";
constexpr const char* kRelationFile = "Relation.dat";
// Room for a 14-character stamp, the length the queries below require before they use a serial.
constexpr std::size_t kSerialLength = 15;
constexpr std::size_t kTextLength = 127;

std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as missing.
    return std::filesystem::is_regular_file(path, ec);
}

// Legs the formats keep: a first number and a code.
bool keptLeg(const ClassLeg& leg) { return leg.First != 0 && leg.Code[0] != '\0'; }

// Runs on rows copied byte for byte from a file, before their text fields are read as strings.
void terminateClassRow(ClassRowRecord& r) {
    terminateField(r.Symbol);
    terminateField(r.Name);
    terminateField(r.ExchName);
    terminateField(r.Currency);
}

void terminateSymbolRow(SymbolRowRecord& r) {
    terminateField(r.Symbol);
    terminateField(r.Name);
    terminateField(r.Product);
    terminateField(r.Delivery);
    terminateField(r.ExchCode);
    terminateField(r.FurtherCode);
    terminateField(r.FurtherText);
    terminateField(r.ShortCode);
    terminateField(r.Code7);
}

// The date of the first 8 characters of a serial, 0 when it has none.
uint32_t serialDate(const std::string& serial) {
    // "20030101010101" gives 20030101. An empty serial gives 0, and loadSymbolFiles() then drops
    // no row as too old.
    return static_cast<uint32_t>(leadingNumber(std::string_view(serial).substr(0, 8)));
}

} // namespace

// The paths below are joined without a separator, so the folder has to end with a slash.
void ReferenceData::setFolder(const std::string& workFolder) { folder_ = workFolder; }
std::string ReferenceData::configPath(std::string_view name) const { return folder_ + "Order/Config/" + std::string(name); }
std::string ReferenceData::symbolsPath(std::string_view name) const { return folder_ + "Order/Symbols/" + std::string(name); }

std::string ReferenceData::symbolFileName(int exchange) {
    char name[32];
    // Two digits at least: exchange 3 is "Exchange03.dat".
    std::snprintf(name, sizeof name, "Exchange%02d.dat", exchange);
    return name;
}

// Has to run before the table loaders, which read the layouts and serials set here. A missing file
// is no error: it leaves empty serials and zero numbers, which lead to full queries.
void ReferenceData::loadVersions(bool symbolsEnable) {
    ProfileFile file;
    file.load(configPath(kVersions));
    for (int e = 0; e < kExchanges; ++e) {
        ExchSerial& s = serials[static_cast<std::size_t>(e)];
        s = ExchSerial{};
        if (symbolsEnable) s.Serial = file.get("ExchInfoSerialNo", std::to_string(e), {}, kSerialLength);
        // Two values are kept for each table: the current serial, and the saved one that matches
        // the table file on disk. They start out equal and part when the table changes in memory.
        s.saved = s.Serial;
    }
    exchCateSN = file.get("FeedSerialNo", "ExchCateSN", {}, kSerialLength);
    fieldRefSN = file.get("FeedSerialNo", "FieldRefSN", {}, kSerialLength);
    rdBrokerSN = file.get("FeedSerialNo", "RdBrokerSN", {}, kSerialLength);
    futTable = static_cast<int>(file.getNumber("LastDate", "FutTable", 0));
    symbolLayout = static_cast<int>(file.getNumber("DataStructure", "Symbol", 0));
    futSetLayout = static_cast<int>(file.getNumber("DataStructure", "FutSet", 0));
    entrustStamp = static_cast<int>(file.getNumber("DataStructure", "Entrust", 0));
    savedExchCateSN_ = exchCateSN;
    savedFieldRefSN_ = fieldRefSN;
    savedFutTable_ = futTable;
    savedFutSetLayout_ = futSetLayout;
    savedSymbolLayout_ = symbolLayout;
}

SystemSettings ReferenceData::loadSystemIni() const {
    SystemSettings settings;
    const std::string path = configPath("System.ini");
    // Without the file the defaults are returned with present untouched; with it, present is true
    // even if both keys are missing and read as 0.
    if (!fileExists(path)) return settings;
    ProfileFile file;
    file.load(path);
    settings.present = true;
    settings.harvoMode = static_cast<int>(file.getNumber("Property", "HarvoMode", 0));
    settings.caMode = static_cast<int>(file.getNumber("Property", "CAMode", 0));
    return settings;
}

// Writes the saved values, so the versions file does not claim more than the table files hold.
// Call it after the table saves, which move those values forward.
bool ReferenceData::saveVersions(bool symbolsEnable) {
    ProfileFile file;
    // The old file is read first so that keys not set here survive, among them the serials when
    // symbolsEnable is false.
    file.load(configPath(kVersions));
    if (symbolsEnable) {
        for (int e = 0; e < kExchanges; ++e) {
            const ExchSerial& s = serials[static_cast<std::size_t>(e)];
            // An empty serial is written only over an existing one. That wipes the entry of a
            // refused table without adding empty keys for exchanges that had none.
            const std::string key = std::to_string(e);
            // A serial is written only once the exchange's file holds its table.
            if (!s.saved.empty() || !file.get("ExchInfoSerialNo", key).empty()) file.set("ExchInfoSerialNo", key, s.saved);
        }
        file.set("FeedSerialNo", "ExchCateSN", savedExchCateSN_);
        file.set("FeedSerialNo", "FieldRefSN", savedFieldRefSN_);
        file.set("FeedSerialNo", "RdBrokerSN", rdBrokerSN);
    }
    file.set("LastDate", "FutTable", std::to_string(savedFutTable_));
    file.set("DataStructure", "Symbol", std::to_string(savedSymbolLayout_));
    file.set("DataStructure", "FutSet", std::to_string(savedFutSetLayout_));
    file.set("DataStructure", "Entrust", std::to_string(entrustStamp));
    return file.save(configPath(kVersions));
}

// Each section name holds three parts: "001:AB:X1" is group 1, class code "AB" and code "X1". Only
// the first two colons split, so a code may contain more of them.
void ReferenceData::loadFieldRef() {
    fieldRefs_.clear();
    ProfileFile file;
    file.load(symbolsPath(kFieldRefFile));
    for (const auto& name : file.sectionNames()) {
        const auto first = name.find(':');
        const auto second = first == std::string::npos ? std::string::npos : name.find(':', first + 1);
        auto row = std::make_unique<FieldRefRow>();
        row->Group = name.empty() ? -1 : static_cast<int32_t>(leadingNumber(name.substr(0, first)));
        // With no second colon the length wraps to a huge number and substr takes the rest; the
        // row then has no code and is skipped below.
        if (first != std::string::npos) row->ClassCode = cut(name.substr(first + 1, second - first - 1), 31);
        if (second != std::string::npos) row->Code = cut(name.substr(second + 1), kTextLength);
        if (row->Group < 0 || row->Code.empty()) continue;
        row->RefGroup = static_cast<int32_t>(file.getNumber(name, "subtag", -1));
        row->Name = file.get(name, "name", {}, kTextLength);
        row->Seq = static_cast<int32_t>(file.getNumber(name, "seq", 0));
        row->Valid = 1;
        fieldRefs_.push_back(std::move(row));
    }
    // With no row loaded, the serial must not stand for a table that is not there. The first stamp
    // makes fieldRefQuery() ask from the beginning.
    if (fieldRefs_.empty()) fieldRefSN.assign(kFirstStamp);
    savedFieldRefSN_ = fieldRefSN;
}

bool ReferenceData::saveFieldRef() {
    // Starts from an empty profile, not from the old file, so rows that are gone or no longer
    // valid vanish from disk.
    ProfileFile file;
    char section[400];
    for (const auto& row : fieldRefs_) {
        if (row->Valid == 0) continue;
        std::snprintf(section, sizeof section, "%03d:%s:%s", row->Group, row->ClassCode.c_str(), row->Code.c_str());
        file.set(section, "subtag", std::to_string(row->RefGroup));
        file.set(section, "name", row->Name);
        file.set(section, "seq", std::to_string(row->Seq));
    }
    if (!file.save(symbolsPath(kFieldRefFile))) return false;
    // Moved forward only after the write succeeded; on failure saveVersions() still stores the
    // serial of the old file.
    savedFieldRefSN_ = fieldRefSN;
    return true;
}

void ReferenceData::loadExchCate() {
    exchCates_.clear();
    ProfileFile file;
    file.load(symbolsPath(kExchCateFile));
    for (const auto& name : file.sectionNames()) {
        const auto colon = name.find(':');
        // Both halves must begin with a digit or a sign: "001:002" is taken, "AB:002" and "001:"
        // are skipped.
        if (colon == std::string::npos || name.find_first_of("-+0123456789") != 0 ||
            std::string_view(name).substr(colon + 1).find_first_of("-+0123456789") != 0)
            continue;
        auto row = std::make_unique<ExchCateRow>();
        row->Number = static_cast<int32_t>(leadingNumber(name.substr(0, colon)));
        row->SubNumber = static_cast<int32_t>(leadingNumber(name.substr(colon + 1)));
        row->MainExch = static_cast<uint16_t>(file.getNumber(name, "mexc", 0));
        // A missing key reads as -1, which becomes 65535 in the 16-bit field. It is saved as
        // "65535" and reads back the same.
        row->SubExch = static_cast<uint16_t>(file.getNumber(name, "sexc", -1));
        row->Comn = file.get(name, "comn", {}, kTextLength);
        row->Clsn = file.get(name, "clsn", {}, kTextLength);
        row->Name = file.get(name, "name", {}, kTextLength);
        row->OType = file.get(name, "otype", {}, kTextLength);
        row->Fordt = file.get(name, "fordt", {}, kTextLength);
        row->Seq = static_cast<int32_t>(file.getNumber(name, "seq", 0));
        // Loaded rows get the current serial, because saveExchCate() writes only rows whose stamp
        // equals it.
        row->Stamp = exchCateSN;
        row->Valid = true;
        // Main exchanges 1 to 30 are kept; a missing "mexc" reads as 0 and drops the row.
        if (row->MainExch == 0 || row->MainExch > 30) continue;
        exchCates_.push_back(std::move(row));
    }
    if (exchCates_.empty()) exchCateSN.assign(kFirstStamp);
    savedExchCateSN_ = exchCateSN;
}

bool ReferenceData::saveExchCate() {
    ProfileFile file;
    char section[32];
    for (const auto& row : exchCates_) {
        // Rows still carrying an earlier serial are left out, so they leave the file once a newer
        // table has been taken in.
        if (!row->Valid || row->Stamp != exchCateSN) continue;
        std::snprintf(section, sizeof section, "%03d:%03d", row->Number, row->SubNumber);
        file.set(section, "mexc", std::to_string(row->MainExch));
        file.set(section, "sexc", std::to_string(row->SubExch));
        file.set(section, "comn", row->Comn);
        file.set(section, "clsn", row->Clsn);
        file.set(section, "name", row->Name);
        file.set(section, "otype", row->OType);
        file.set(section, "fordt", row->Fordt);
        file.set(section, "seq", std::to_string(row->Seq));
    }
    if (!file.save(symbolsPath(kExchCateFile))) return false;
    savedExchCateSN_ = exchCateSN;
    return true;
}

// The file is a run of records, each followed by as many legs as its LegCount says. Rows are
// gathered aside and moved in only when the whole file has parsed, so the table is either complete
// or empty.
void ReferenceData::loadRelation(std::vector<std::string>& problems) {
    classRows_.clear();
    const std::string path = symbolsPath(kRelationFile);
    // Another layout or a missing file leaves the table empty and is not reported as a problem.
    if (futSetLayout != kFutSetLayout || !fileExists(path)) return;
    std::string data;
    if (!readWholeFile(path, data)) {
        problems.push_back(path + ": cannot be read");
        return;
    }
    std::vector<std::unique_ptr<ClassRow>> rows;
    std::size_t pos = 0;
    while (pos < data.size()) {
        auto row = std::make_unique<ClassRow>();
        // Leaves pos short of the end, which the check after the loop takes as damage.
        if (data.size() - pos < sizeof(ClassRowRecord)) break;
        std::memcpy(&row->rec, data.data() + pos, sizeof(ClassRowRecord));
        pos += sizeof(ClassRowRecord);
        const int32_t legs = row->rec.LegCount;
        // Compares with the number of whole legs the rest can hold; dividing avoids the overflow
        // that multiplying a damaged count could cause.
        if (legs < 0 || static_cast<std::size_t>(legs) > (data.size() - pos) / sizeof(ClassLeg)) {
            // A file cut right after a record has pos equal to its size already. One past the end
            // makes the check below fail in that case too.
            pos = data.size() + 1;
            break;
        }
        terminateClassRow(row->rec);
        for (int32_t i = 0; i < legs; ++i, pos += sizeof(ClassLeg)) {
            ClassLeg leg;
            std::memcpy(&leg, data.data() + pos, sizeof leg);
            terminateField(leg.Code);
            if (keptLeg(leg)) row->legs.push_back(leg);
        }
        // In memory the legs vector alone gives the count; saveRelation() fills this field again
        // from its size.
        row->rec.LegCount = 0;
        // Checked after the legs were read, so pos stands at the next record even when the row is
        // dropped.
        if (row->rec.Type != 0 && row->rec.Date != 0) rows.push_back(std::move(row));
    }
    if (pos != data.size()) {
        // A cut or damaged file is refused whole; the next class-table query asks for everything.
        problems.push_back(path + ": damaged class table refused (ends inside a record)");
        // Both values go to 0, so the next query carries 58=0 and saveVersions() does not bring
        // the old date back.
        futTable = 0;
        savedFutTable_ = 0;
        return;
    }
    classRows_ = std::move(rows);
}

bool ReferenceData::saveRelation() {
    // An empty table counts as success and leaves the old file and the saved date alone.
    if (classRows_.empty()) return true;
    std::string data;
    for (const auto& row : classRows_) {
        ClassRowRecord rec = row->rec;
        rec.LegCount = static_cast<int32_t>(row->legs.size());
        // Records go out as their bytes in memory, so a change to either struct needs a new
        // kFutSetLayout, or old files would be misread.
        data.append(reinterpret_cast<const char*>(&rec), sizeof rec);
        data.append(reinterpret_cast<const char*>(row->legs.data()), row->legs.size() * sizeof(ClassLeg));
    }
    futSetLayout = kFutSetLayout;
    if (!writeFileAtomically(symbolsPath(kRelationFile), data)) return false;
    // The saved layout and date follow only a finished write, so they describe the file on disk.
    savedFutSetLayout_ = futSetLayout;
    savedFutTable_ = futTable;
    return true;
}

void ReferenceData::loadSymbolFiles(std::vector<std::string>& problems) {
    for (auto& table : symbols_) {
        table.clear();
        table.reserve(10240);
    }
    if (symbolLayout != kSymbolLayout) {
        // Rows of another layout cannot be read, so all serials are dropped and each exchange is
        // asked for its full table. The flag makes saveSymbolFiles() remove the old files.
        for (auto& s : serials) s.Serial.clear(), s.saved.clear();
        symbolLayoutChanged_ = true;
        return;
    }
    for (int e = 0; e < kExchanges; ++e) {
        ExchSerial& serial = serials[static_cast<std::size_t>(e)];
        const std::string path = symbolsPath(symbolFileName(e));
        if (!fileExists(path)) continue;
        std::string data;
        if (!readWholeFile(path, data) || data.size() % sizeof(SymbolRowRecord) != 0) {
            // Refused whole; the exchange's next query asks for its full table.
            problems.push_back(path + ": damaged symbol table refused (not a whole number of rows)");
            // Clearing both serials makes the next query send the first stamp and lets
            // saveVersions() blank the stored one.
            serial.Serial.clear();
            serial.saved.clear();
            continue;
        }
        auto& table = symbols_[static_cast<std::size_t>(e)];
        const uint32_t oldest = serialDate(serial.Serial);
        std::size_t foreign = 0;
        for (std::size_t pos = 0; pos < data.size(); pos += sizeof(SymbolRowRecord)) {
            auto row = std::make_unique<SymbolRow>();
            std::memcpy(&row->rec, data.data() + pos, sizeof(SymbolRowRecord));
            terminateSymbolRow(row->rec);
            // Both links are zeroed here and again on saving, so no value from an earlier run is
            // carried over.
            row->rec.ClassLink = 0;
            row->rec.TickLink = 0;
            if (row->rec.mExch != e) {
                ++foreign;
                continue;
            }
            // Drops rows that end before they start, where an EndDate of 0 means no end, and rows
            // dated before the day of the serial: with a serial from 20030101, a row of 20021231
            // goes.
            if ((row->rec.EndDate != 0 && row->rec.EndDate < row->rec.Date) || row->rec.Date < oldest) continue;
            row->key = symbolKey(row->rec.mExch, fieldText(row->rec.Symbol), row->rec.sExch);
            table.push_back(std::move(row));
        }
        if (foreign) problems.push_back(path + ": " + std::to_string(foreign) + " rows of another exchange dropped");
        // Lookups are binary searches: a file that is not in key order is put in order.
        const auto byKey = [](const auto& a, const auto& b) { return a->key < b->key; };
        if (!std::is_sorted(table.begin(), table.end(), byKey)) {
            // The stable sort keeps rows of equal key in file order, so the removal below retains
            // the one that came first.
            std::stable_sort(table.begin(), table.end(), byKey);
            problems.push_back(path + ": rows were out of order");
        }
        // unique() compares neighbours only, so it depends on the order made sure of above.
        table.erase(std::unique(table.begin(), table.end(), [](const auto& a, const auto& b) { return a->key == b->key; }),
                    table.end());
    }
}

// Writes the tables that are both complete and changed. A failed write is reported and the loop
// goes on with the other exchanges; the result is then false.
bool ReferenceData::saveSymbolFiles(std::vector<std::string>& problems) {
    symbolLayout = kSymbolLayout;
    bool all = true;
    for (int e = 0; e < kExchanges; ++e) {
        ExchSerial& serial = serials[static_cast<std::size_t>(e)];
        const std::string path = symbolsPath(symbolFileName(e));
        // symbolTableQueries() clears both flags, so a table whose reply is still under way is not
        // written half filled.
        if (!(serial.Complete && serial.Dirty)) {
            // Files of an older layout are not read again under the new one.
            if (symbolLayoutChanged_) {
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
            continue;
        }
        serial.Dirty = false;
        std::string data;
        data.reserve(symbols_[static_cast<std::size_t>(e)].size() * sizeof(SymbolRowRecord));
        for (const auto& row : symbols_[static_cast<std::size_t>(e)]) {
            SymbolRowRecord rec = row->rec;
            rec.ClassLink = 0;
            rec.TickLink = 0;
            data.append(reinterpret_cast<const char*>(&rec), sizeof rec);
        }
        if (writeFileAtomically(path, data)) {
            // A failed write leaves the older saved serial, which still fits the file on disk.
            serial.saved = serial.Serial;
        } else {
            problems.push_back(path + ": cannot be written");
            all = false;
        }
    }
    symbolLayoutChanged_ = false;
    savedSymbolLayout_ = symbolLayout;
    return all;
}

// Asks from the first stamp whatever the current serial is, unlike the query below.
std::string ReferenceData::exchCateQuery() const { return "1=2;2=25;62=" + std::string(kFirstStamp) + ";"; }

std::string ReferenceData::fieldRefQuery() const {
    // A serial shorter than 14 characters is no full stamp, so the first stamp is sent in its
    // place.
    return "1=2;2=26;62=" + (fieldRefSN.size() < 14 ? std::string(kFirstStamp) : fieldRefSN) + ";";
}

// Four queries for exchange 2, one without a sub-exchange and one each for 5, 6 and 7, all from
// the date of the table in hand. After a refused file that date is 0.
std::vector<std::string> ReferenceData::classTableQueries() const {
    const std::string date = std::to_string(futTable);
    std::vector<std::string> bodies{"1=2;2=4;51=2;58=" + date + ";123=GZ;"};
    for (const char* sub : {"5", "6", "7"}) bodies.push_back(std::string("1=2;2=4;51=2;52=") + sub + ";58=" + date + ";123=GZ;");
    return bodies;
}

// The argument is packed like the market word of formatRequest(): 0x00040001 is exchange 1,
// sub-exchange 4. An exchange out of range returns no query and changes no state.
std::vector<std::string> ReferenceData::symbolTableQueries(uint32_t argument) {
    const uint16_t e = static_cast<uint16_t>(argument & 0xFFFF);
    const uint16_t s = static_cast<uint16_t>(argument >> 16);
    if (e >= kExchanges) return {};
    ExchSerial& serial = serials[e];
    serial.Requested = true;
    // The table counts as unfinished from here on, so saveSymbolFiles() does not write it until
    // both flags are set again.
    serial.Complete = false;
    serial.Dirty = false;
    const std::string stamp = serial.Serial.size() < 14 ? std::string(kFirstSymbolStamp) : serial.Serial;
    // Tag 21 is the first 8 characters of the same stamp that tag 62 carries in full.
    const std::string tail = "123=GZ;21=" + stamp.substr(0, 8) + ";62=" + stamp + ";";
    const std::string head = "1=2;2=5;51=" + std::to_string(e) + ";";
    std::vector<std::string> bodies{head + (s == kAny ? "" : "52=" + std::to_string(s) + ";") + tail};
    // The extra queries are added whatever sub-exchange was asked for: exchange 1 gives three
    // bodies, the last with its own serial rdBrokerSN, and exchange 2 gives four.
    if (e == 1) {
        bodies.push_back(head + "52=4;" + tail);
        bodies.push_back("1=2;2=27;51=1;52=4;62=" + rdBrokerSN + ";");
    } else if (e == 2) {
        for (const char* sub : {"5", "6", "7"}) bodies.push_back(head + "52=" + sub + ";" + tail);
    }
    return bodies;
}

} // namespace brokel
