#pragma once
// ReferenceData: the order server's reference tables kept in memory and in files below the
// working folder: the serials and layout stamps ("Order/Config/Versions.ini"), the system modes
// ("System.ini"), the market categories ("ExchCate.ini"), the field references ("FieldRef.ini"),
// the futures and options classes ("Relation.dat") and one symbol table per main exchange 0 to
// 30 ("ExchangeNN.dat"). Table files are written whole through a temporary file, and
// "Versions.ini" names only serials whose table files were written.
// Every row is held by its own unique_ptr and keeps its address: downloads overwrite rows in
// place or add new ones, so order-book entries may point at rows. Only the loads drop rows;
// whoever loads again re-resolves what points into the tables.

#include "brokel/reference_records.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

class TradeInfoTable;

struct ExchSerial {
    std::string Serial; // up to 15 characters
    bool Requested = false;
    bool Complete = false;
    bool Dirty = false;
    std::string saved; // the serial the exchange's file on disk was written under
};

struct SystemSettings {
    bool present = false;
    int harvoMode = 0;
    int caMode = -1;
};

class ReferenceData {
public:
    static constexpr int kExchanges = 31;
    static constexpr uint16_t kAny = 65535;
    static constexpr std::string_view kFirstStamp = "20080101000000";
    static constexpr std::string_view kFirstSymbolStamp = "20030101000000";
    static constexpr int kSymbolLayout = 20110923;
    static constexpr int kFutSetLayout = 20080930;

    // The working folder, ending with '/'.
    void setFolder(const std::string& workFolder);
    std::string configPath(std::string_view name) const;
    std::string symbolsPath(std::string_view name) const;
    static std::string symbolFileName(int exchange);

    // Loading at initialisation. Problems met (damaged files refused) are appended to problems.
    void loadVersions(bool symbolsEnable);
    SystemSettings loadSystemIni() const;
    void loadFieldRef();
    void loadExchCate();
    void loadRelation(std::vector<std::string>& problems);
    void loadSymbolFiles(std::vector<std::string>& problems);

    // Saving. Each table file is written whole or not at all (false); a table whose file was not
    // written keeps its old serial in "Versions.ini".
    bool saveVersions(bool symbolsEnable);
    bool saveExchCate();
    bool saveFieldRef();
    bool saveRelation();
    bool saveSymbolFiles(std::vector<std::string>& problems);

    // Query bodies with the stored serials.
    std::string exchCateQuery() const;
    std::string fieldRefQuery() const;
    std::vector<std::string> classTableQueries() const;
    // The symbol-table bodies of exchange (low 16 bits) and sub exchange (high 16 bits); marks
    // the exchange requested. Nothing for exchanges past 30.
    std::vector<std::string> symbolTableQueries(uint32_t argument);

    // Lookups.
    SymbolRow* findSymbolRow(uint16_t mExch, uint16_t sExch, std::string_view code, int* position = nullptr);
    SymbolRow* addSymbolRow(int position, uint16_t mExch, uint16_t sExch, std::string_view code, uint32_t date);
    // The row of a code under its sub exchange, else under any sub exchange; position receives
    // the place of the last search.
    SymbolRow* findSymbolRowOrAny(uint16_t mExch, uint16_t sExch, std::string_view code, int* position = nullptr);
    // The same, made at its place (with that date) when missing; null past the last exchange.
    SymbolRow* findOrAddSymbolRow(uint16_t mExch, uint16_t sExch, std::string_view code, uint32_t date);
    ClassRow* findClassRow(uint16_t mExch, uint16_t sExch, std::string_view code);
    FieldRefRow* findFieldRef(int group, std::string_view classCode, std::string_view code);
    ExchCateRow* findExchCate(int number, int subNumber, std::string_view comn);
    // Links symbol rows to class rows of mExch (kAny: every exchange); names the linked rows of
    // exchange 2 when named is set.
    void linkClassRows(uint16_t mExch, bool named);
    void linkTickRows(const TradeInfoTable& table);
    static void buildSymbolName(SymbolRow& symbol, const ClassRow& cls);

    // Downloads.
    void beginExchCate();
    ExchCateRow& mergeExchCate(const ExchCateRow& row);
    void finishExchCate(std::string_view serial);
    FieldRefRow& mergeFieldRef(const FieldRefRow& row);
    void finishFieldRef(std::string_view serial);
    ClassRow& appendClassRow();

    // What the lookup exports read.
    const char* oTypeString(uint16_t mExch, uint16_t sExch) const;
    const char* fordtString(uint16_t mExch, uint16_t sExch) const;
    std::string fordtFieldRef(std::string_view fordt) const;
    std::string snorInfo(int mExch, std::string_view symbol) const;

    std::array<ExchSerial, kExchanges> serials;
    std::string exchCateSN, fieldRefSN, rdBrokerSN;
    int futTable = 0;
    int symbolLayout = 0;
    int futSetLayout = 0;
    int entrustStamp = 0;

    const std::vector<std::unique_ptr<ExchCateRow>>& exchCates() const { return exchCates_; }
    const std::vector<std::unique_ptr<FieldRefRow>>& fieldRefs() const { return fieldRefs_; }
    const std::vector<std::unique_ptr<ClassRow>>& classRows() const { return classRows_; }
    const std::vector<std::unique_ptr<SymbolRow>>& symbols(int exchange) const {
        return symbols_[static_cast<std::size_t>(exchange)];
    }

private:
    const char* exchCateText(uint16_t mExch, uint16_t sExch, std::string ExchCateRow::*field) const;

    std::string folder_;
    std::vector<std::unique_ptr<ExchCateRow>> exchCates_;
    std::vector<std::unique_ptr<FieldRefRow>> fieldRefs_;
    std::vector<std::unique_ptr<ClassRow>> classRows_;
    std::array<std::vector<std::unique_ptr<SymbolRow>>, kExchanges> symbols_;
    // What the files on disk hold, written to "Versions.ini".
    std::string savedExchCateSN_, savedFieldRefSN_;
    int savedFutTable_ = 0;
    int savedFutSetLayout_ = 0;
    int savedSymbolLayout_ = 0;
    bool symbolLayoutChanged_ = false;
};

// The symbol key "%04X%-20s%04X" of a row; without the sub exchange when it is kAny.
std::string symbolKey(uint16_t mExch, std::string_view code, uint16_t sExch);

} // namespace brokel
