#pragma once
// The basics tables of the data centre and their cache files in <data root>Quote/Basics/.
//
// Every table the quote server's basics fill is kept here, the working table of each pair
// (what the rest of the data centre reads) and its incoming table (the scratch table of a batch
// being received). Only working tables are cached. A cache file that is missing, short,
// damaged, of another table or of another format version is discarded, with a log line for all
// but a missing one, and the table's update times are reset so that the server sends it whole.
//
// Two cached tables belong to other parts of the data centre: the quote registrations (type 7)
// and the hive data (type 16), as does the keyed record store's file. Their owners attach them.

#include "quonda/basics/infosave.h"
#include "quonda/basics/lookups.h"
#include "quonda/basics/nameindex.h"
#include "quonda/basics/records.h"

#include <functional>
#include <string>
#include <string_view>

namespace basics {

class BasicsTables {
public:
    BasicsTables();

    Kt_InfoSave<_LXTIME> xtime;
    Kt_InfoSave<_EXCINFODATE> excInfo;
    Kt_InfoSave<_DRD> drd;
    Kt_InfoSave<_STKR> stkr, stkrIn;
    Kt_InfoSave<_EXCNAME> excName, excNameIn;
    Kt_InfoSave<_QTEGRP> qtegrp, qtegrpIn;
    Kt_InfoSave<_SINFO> sinfo, sinfoIn;
    Kt_InfoSave<_SINFO2> sinfo2, sinfo2In;
    Kt_InfoSave<_PRCTBL> prctbl, prctblIn;
    Kt_InfoSave<_EXCTS> excts, exctsIn;
    Kt_InfoSave<_CLASSIFY> classify;
    Kt_InfoSave<_D_QSID> qsid, qsidIn;
    NameIndex names;

    // The folder of the cache files, ending with '/'.
    void SetFolder(std::string folder) { this->folder = std::move(folder); }
    const std::string& Folder() const { return folder; }
    // The cache file name of a table type ("SInfo.dat"); null for a type without one.
    static const char* FileName(int type);
    // The working table of a type; null for types kept elsewhere or unknown.
    InfoSaveCore* Table(int type);

    // A cached table or file kept by another part of the data centre.
    struct Attached {
        std::function<bool(const std::string& path)> load;
        std::function<bool(const std::string& path)> save;
        std::function<void()> commit; // settles the table's marks (quote registrations only)
    };
    void AttachRegistrations(Attached a) { registrations = std::move(a); }
    void AttachHive(Attached a) { hive = std::move(a); }
    void AttachDataInfo(Attached a) { dataInfo = std::move(a); }
    // Where log lines go (the data centre's log); stderr until set.
    void SetLog(std::function<void(std::string_view)> sink) { log = std::move(sink); }

    // Reads the table of a type from its cache file; false for an unknown type or a file that
    // is missing or refused (logged).
    bool LoadBasicsFile(int type);
    // Writes the table of a type when it changed; false when the write failed (logged).
    bool SaveBasicsFile(int type);
    // The whole cache, at start: the xtime table first; without entries nothing else is read.
    void LoadBasics();
    // The whole cache, at shut-down (after the commit of the marks).
    void SaveBasics();
    // Every xtime entry of (main type, sub type) is set back to time 0 and count 0.
    void ResetXTime(int mainType, int subType);

    // Lookups in the working tables.
    _SINFO* FindSymbolInfo(const char* code, uint16_t mExch, uint16_t sExch, int* position = nullptr) const
    {
        return basics::FindSymbolInfo(sinfo, code, mExch, sExch, position);
    }
    _D_QSID* FindQuoteId(const char* code, uint16_t mExch, uint16_t sExch, const char* id, int* position = nullptr) const
    {
        return basics::FindQuoteId(qsid, code, mExch, sExch, id, position);
    }
    _DRD* FindDrd(const char* code, int16_t exch, int64_t time, int* position = nullptr) const
    {
        return basics::FindDrd(drd, code, exch, time, position);
    }
    _STKR* FindStockRecord(const char* code, uint16_t mExch, uint16_t sExch, int* position = nullptr) const
    {
        return basics::FindStockRecord(stkr, code, mExch, sExch, position);
    }

    // The shut-down commit: in every changed working table the records marked for deletion
    // are removed and the other marks cleared, and the counts of added, updated and deleted
    // records, with a readable copy of a changed xtime table, go to the registry below
    // QuondaOCX\Config. The changed flags stay set, so SaveBasics writes every such table.
    void CommitBasics();

private:
    std::string path(int type) const;
    void note(const std::string& line) const;

    std::string folder;
    Attached registrations, hive, dataInfo;
    std::function<void(std::string_view)> log;
};

} // namespace basics
