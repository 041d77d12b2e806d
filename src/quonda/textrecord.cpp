/*
 * Turns the short keys of key=value text into numeric codes and walks through such text item by
 * item. NextKeyValue drives the work: copyUntil takes the key up to '=', KeyCode looks it up in
 * one of four tables, and a second copyUntil takes the value up to the separator. The caller's
 * position pointer is the state that carries from one call to the next. NextToken is a separate
 * splitter that cuts its text in place.
 */
#include "quonda/textrecord.h"

#include <cstring>

namespace quonda {
namespace {

struct Key {
    const char* name;
    int32_t code;
};

// The same key can stand in several sets with different codes: clr is 3 here and 2 in kSet3, so a
// code means something only together with its set. No code is 0, which lookup returns for an
// unknown key.
const Key kSet1[] = {
    {"stm", 1},     {"rundate", 2}, {"clr", 3},     {"tz", 4},      {"tdate", 5},   {"clrd(bd)", 6},
    {"xtime", 7},   {"cnt", 8},     {"exc", 9},     {"sexc", 10},   {"name", 11},   {"tmzone", 12},
    {"dst", 13},    {"seq", 14},    {"grptp", 15},  {"sgrp", 16},   {"grpid", 17},  {"cn", 18},
    {"qtetp", 19},  {"cmt", 20},    {"sset", 21},   {"sno", 22},    {"setm", 23},   {"wght", 24},
    {"grp", 25},    {"flag", 26},   {"ldate", 27},  {"prctp", 28},  {"comn", 29},   {"unit", 30},
    {"rsts", 31},   {"tsts", 32},   {"deri", 33},   {"eprc", 34},   {"poc", 35},    {"issue", 36},
    {"eratio", 37}, {"sinf", 38},   {"scgp", 39},   {"rsno", 40},   {"decp", 41},   {"dp", 42},
    {"showdp", 43}, {"dpfmt", 44},  {"sd", 45},     {"ed", 46},     {"fmtprc", 47}, {"trdtm", 48},
    {"hid", 49},    {"bet", 50},    {"curr", 51},   {"cmr", 52},    {"mcmr", 53},   {"fmr", 54},
    {"fcode", 55},  {"rdate", 56},  {"ttime", 57},  {"qsid", 58},   {"idna", 59},   {"trdppl", 60},
    {"trdtel", 61}, {"udate", 62},  {"qtag", 63},   {"msgtp", 64},  {"msgid", 65},  {"exprd", 66},
    {"kusrid", 67}, {"kusrcn", 68}, {"sndd", 69},   {"to", 70},     {"wsndd", 71},  {"wsndt", 72},
    {"sbjid", 73},  {"sln", 74},    {"sbj", 75},    {"mln", 76},    {"msg", 77},    {"msgsz", 78},
    {"udlystk", 80}, {"del", 81},   {"esno", 82},
};
const Key kSet2[] = {
    {"mt", 61441},   {"st", 61442},   {"cfgsys", 4097}, {"logsys", 4098}, {"reqlst", 8193}, {"rcvlst", 8194},
    {"sndcfgu", 8195}, {"rcvcfgu", 8196}, {"reqcfgd", 8197}, {"rcvcfgd", 8198}, {"sndlog", 8199},
    {"rcvlog", 8200}, {"compid", 1},  {"softn", 2},     {"user", 3},      {"cfgfn", 4},     {"scnt", 5},
    {"fn", 6},        {"fsize", 7},   {"code", 8},      {"xtime", 9},     {"cmpr", 10},     {"dln", 11},
    {"dt", 12},       {"msg", 13},    {"trdsz", 14},    {"md5", 15},
};
const Key kSet3[] = {{"bs", 1}, {"clr", 2}, {"sid", 3}, {"tt", 4}, {"prc", 5}, {"vol", 6}, {"e", 7}};
const Key kSet4[] = {
    {"clrd", 1},    {"mx20", 2},    {"cbv", 3},     {"cav", 4},     {"sbv", 5},    {"sav", 6},
    {"fbv", 7},     {"fav", 8},     {"t_mb", 9},    {"t_ma", 10},   {"t_mc", 11},  {"t_ml", 12},
    {"t_cl", 13},   {"t_sa", 14},   {"t_sb", 15},   {"t_sc", 16},   {"t_sl", 17},  {"tm_c", 18},
    {"m_chg", 19},  {"s_chg", 20},  {"p_ml", 21},   {"p_sl", 22},   {"tiss", 23},  {"cish", 24},
    {"fhsh", 25},   {"cilr", 26},   {"v_t_mb", 27}, {"v_t_ma", 28}, {"v_t_ml", 29}, {"v_p_ml", 30},
    {"rsk", 31},    {"rsk0", 32},   {"e", 33},
};
static_assert(sizeof(kSet1) / sizeof(Key) == 81);
static_assert(sizeof(kSet2) / sizeof(Key) == 27);
static_assert(sizeof(kSet4) / sizeof(Key) == 33);

template <size_t N>
int32_t lookup(const Key (&set)[N], const char* key)
{
    for (const Key& k : set) {
        if (std::strcmp(k.name, key) == 0) return k.code;
    }
    return 0;
}

// Copies from *pos up to stop or end into out (cut to outSize - 1), NUL-terminated; returns the
// byte where the copy stopped and moves *pos past it (or to end).
char copyUntil(char* out, int outSize, const char** pos, const char* end, char stop)
{
    const char* p = *pos;
    int n = 0;
    while (p < end && *p != stop) {
        // Keeps one byte free for the NUL. Bytes past the limit are skipped, not stored, so *pos
        // still reaches the stop byte. outSize must be at least 1.
        if (n < outSize - 1) out[n++] = *p;
        ++p;
    }
    out[n] = '\0';
    // When no stop byte is found, the byte at end itself is read, so end must point to readable
    // memory, such as the text's NUL.
    const char at = p < end ? *p : (end != nullptr ? *end : '\0');
    *pos = p < end ? p + 1 : end;
    return at;
}

} // namespace

int32_t KeyCode(const char* key, int setIndex)
{
    if (key == nullptr) return 0;
    switch (setIndex) {
    case 0: return lookup(kSet1, key);
    case 1: return lookup(kSet2, key);
    case 2: return lookup(kSet3, key);
    case 3: return lookup(kSet4, key);
    default: return 0;
    }
}

int64_t NextKeyValue(char* out, int outSize, const char** pos, const char* end, char separator, int keySet)
{
    if (out == nullptr || outSize <= 0 || pos == nullptr || *pos == nullptr) return 0;
    // out holds the key first and the value later, so a key cut to outSize - 1 characters no
    // longer matches its table entry. Each item needs its '=', since this copy runs on past
    // separators until it finds one.
    copyUntil(out, outSize, pos, end, '=');
    for (char* c = out; *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
    }
    const int32_t code = keySet >= 1 && keySet <= 4 ? KeyCode(out, keySet - 1) : 0;
    const char stop = copyUntil(out, outSize, pos, end, separator);
    // The byte goes through uint8_t so that one above 0x7F does not spread its sign into the upper
    // bits. With set 1 and a comma separator, "CLR=5,SD=2" puts "5" in out and returns
    // 0x2C00000003: 0x2C is the comma, 3 the code of clr.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint8_t>(stop)) << 32 |
                                static_cast<uint32_t>(code));
}

char* NextToken(const char* delimiters, char** pos)
{
    if (pos == nullptr || *pos == nullptr) return nullptr;
    char* start = *pos;
    // The text must be writable. Repeated calls on "a,,b" with "," return "a", then an empty
    // token, then null. The loop tests for NUL before strchr, which would otherwise match the
    // delimiter string's own terminator.
    char* p = start;
    while (*p != '\0' && std::strchr(delimiters, *p) == nullptr) ++p;
    if (*p == '\0') {
        *pos = p;
        return nullptr;
    }
    *p = '\0';
    *pos = p + 1;
    return start;
}

} // namespace quonda
