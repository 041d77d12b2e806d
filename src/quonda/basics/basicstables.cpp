/*
 * Loads the basics tables from their cache files at start and writes them back at shut-down. A
 * small type number ties a table to its file name and its working table, so loading and saving go
 * through one generic path. The update-time table governs the load: it is read first, and a table
 * that then fails to load has its update times zeroed, so times and contents don't disagree.
 * Tables kept elsewhere are reached through attached callbacks.
 */
#include "quonda/basics/basicstables.h"

#include <QtGlobal>

#include <cstdio>
#include <filesystem>

namespace basics {

namespace {

struct TypeFile {
    int type;
    const char* file;
};
constexpr TypeFile kFiles[] = {
    {1, "ExcInfoDate.dat"}, {2, "ExcName.dat"}, {3, "Qtegrp.dat"},  {4, "UpDateLog.dat"},
    {5, "SInfo.dat"},       {6, "SInfo2.dat"},  {7, "RegQuote.dat"}, {8, "Prctbl.dat"},
    {10, "Excts.dat"},      {11, "Classify.dat"}, {12, "Drd.dat"},   {13, "Stkr.dat"},
    {14, "DQsid.dat"},      {16, "Hiv.dat"},
};
constexpr const char* kDataInfoFile = "DataInfo.dat";

// Load order after the xtime table, with the update times reset when a file is refused.
struct LoadStep {
    int type;
    int mainType;
    int subType;
};
// Type 4 is absent because LoadBasics reads it beforehand, and 7 and 16 because they have no
// update times to reset here.
constexpr LoadStep kLoadOrder[] = {{1, 11, 1}, {3, 9, 14}, {2, 9, 15}, {5, 9, 16}, {6, 9, 17}, {8, 9, 12},
                                   {10, 9, 11}, {11, 12, 14}, {12, 9, 2}, {13, 9, 8}, {14, 9, 18}};
constexpr int kSaveOrder[] = {4, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16};

} // namespace

BasicsTables::BasicsTables()
{
    // Through Qt's message output, which the program sends to its log.
    log = [](std::string_view line) { qWarning("%.*s", static_cast<int>(line.size()), line.data()); };
}

const char* BasicsTables::FileName(int type)
{
    for (const TypeFile& f : kFiles)
        if (f.type == type)
            return f.file;
    return nullptr;
}

InfoSaveCore* BasicsTables::Table(int type)
{
    switch (type) {
    case 1: return &excInfo;
    case 2: return &excName;
    case 3: return &qtegrp;
    case 4: return &xtime;
    case 5: return &sinfo;
    case 6: return &sinfo2;
    case 8: return &prctbl;
    case 10: return &excts;
    case 11: return &classify;
    case 12: return &drd;
    case 13: return &stkr;
    case 14: return &qsid;
    // Types 7 and 16 land here although they have file names, so callers must branch on them
    // before using the pointer.
    default: return nullptr;
    }
}

std::string BasicsTables::path(int type) const
{
    // A type without a file, such as 9, yields an empty path, which the load and save methods turn
    // into false.
    const char* file = FileName(type);
    return file != nullptr ? folder + file : std::string();
}

void BasicsTables::note(const std::string& line) const
{
    if (log)
        log(line);
}

bool BasicsTables::LoadBasicsFile(int type)
{
    const std::string file = path(type);
    if (file.empty())
        return false;
    if (type == 7 || type == 16) {
        const Attached& a = type == 7 ? registrations : hive;
        // Without a load callback the result is false, whereas a missing save callback below
        // counts as success because there is nothing to write.
        return a.load && a.load(file);
    }
    InfoSaveCore* table = Table(type);
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; a missing file returns
    // without a log line.
    if (!std::filesystem::exists(file, ec))
        return false;
    if (table->ReadFile(file))
        return true;
    note("basics cache " + std::string(FileName(type)) + " discarded (" + table->LastError()
         + "); the table is fetched again");
    return false;
}

bool BasicsTables::SaveBasicsFile(int type)
{
    const std::string file = path(type);
    if (file.empty())
        return false;
    if (type == 7 || type == 16) {
        const Attached& a = type == 7 ? registrations : hive;
        return !a.save || a.save(file);
    }
    InfoSaveCore* table = Table(type);
    if (table->WriteFile(file))
        return true;
    note("basics cache " + std::string(FileName(type)) + " not saved (" + table->LastError() + ")");
    return false;
}

void BasicsTables::LoadBasics()
{
    LoadBasicsFile(4);
    if (xtime.GetCount() == 0)
        return;
    for (const LoadStep& step : kLoadOrder) {
        if (!LoadBasicsFile(step.type)) {
            // For example, a refused SInfo.dat (type 5) zeroes the entries of main type 9, sub
            // type 16.
            ResetXTime(step.mainType, step.subType);
            continue;
        }
        if (step.type == 5) {
            // The freshly read records are put in code order, and the name index built from the
            // former contents is invalidated.
            sinfo.SortByCode();
            names.MarkStale();
        }
    }
    LoadBasicsFile(7);
    LoadBasicsFile(16);
    if (dataInfo.load)
        dataInfo.load(folder + kDataInfoFile);
}

void BasicsTables::SaveBasics()
{
    // Must come before the writes, so that records marked for deletion don't reach the files.
    CommitBasics();
    for (int type : kSaveOrder)
        SaveBasicsFile(type);
    if (dataInfo.save && !dataInfo.save(folder + kDataInfoFile))
        note(std::string("basics cache ") + kDataInfoFile + " not saved");
}

void BasicsTables::ResetXTime(int mainType, int subType)
{
    for (int i = 0; i < xtime.GetCount(); ++i) {
        _LXTIME* e = xtime.GetAt(i);
        if (e->MainType == mainType && e->SubType == subType) {
            e->XTime = 0;
            e->AXTime = 0;
            e->Count = 0;
            // Flags the table as changed so that the next save writes the zeroed times.
            xtime.SetChanged();
        }
    }
}

} // namespace basics
