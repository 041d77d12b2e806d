#pragma once
// The record of one extra account of the multi-account list, also the item of MAccountData.dat
// (1088 bytes, texts UTF-16 and NUL-terminated), and the 12-byte column record of the column
// lists NotList.dat and YesList.dat.

#include <cstddef>
#include <cstdint>

namespace ordaxis {

#pragma pack(push, 1)
struct _KT_MACCOUNTINFO {
    char16_t ownerId[50];       // the main login's ID; scrambled in the file
    char16_t name[50];          // the account's Id once it logged in
    std::int32_t loggedIn;
    char kind;                  // account kind letter
    char reserved;
    char16_t branch[50];
    char16_t account[50];       // scrambled in the file
    char16_t password[20];      // never written to the file (zeros there)
    char16_t status[50];
    char16_t certPath[200];     // scrambled in the file
    char16_t certPassword[20];  // never written to the file (zeros there)
    char16_t certMessage[51];
};
#pragma pack(pop)
static_assert(sizeof(_KT_MACCOUNTINFO) == 1088);
static_assert(offsetof(_KT_MACCOUNTINFO, loggedIn) == 200 && offsetof(_KT_MACCOUNTINFO, kind) == 204 &&
              offsetof(_KT_MACCOUNTINFO, branch) == 206 && offsetof(_KT_MACCOUNTINFO, account) == 306 &&
              offsetof(_KT_MACCOUNTINFO, password) == 406 && offsetof(_KT_MACCOUNTINFO, status) == 446 &&
              offsetof(_KT_MACCOUNTINFO, certPath) == 546 && offsetof(_KT_MACCOUNTINFO, certPassword) == 946 &&
              offsetof(_KT_MACCOUNTINFO, certMessage) == 986);

struct _COLUMNEDITOR {
    unsigned char bytes[12];   // the column editor's record; the control only keeps and saves it
};
static_assert(sizeof(_COLUMNEDITOR) == 12);

} // namespace ordaxis
