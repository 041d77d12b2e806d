#pragma once
// The client's record of one logged account and the record handed to the host's MainEvent.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brokel {

// Copies text into a fixed field, cut to fit, always NUL-terminated.
template <std::size_t N>
void copyField(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    if (n != 0) std::memcpy(field, text.data(), n); // an empty view may carry no pointer at all
    std::memset(field + n, 0, N - n);
}

struct LoginAccount {
    char BranchNo[10] = {};
    char Account[15] = {};
    char Password[50] = {};
    char AccountType = 0;
    char Kind33 = 0;
    int32_t id_cmt = 0;
    char Id[15] = {};
    char Name[50] = {};
    char Tag40[12] = {};
    char Tag41[6] = {};
    char Tag61[20] = {};
    char Tag86[54] = {};
    char Tag193[11] = {};
    int32_t LoginKinds = 0;
    char SignId[64] = {};
    char SignSerial[64] = {};
    int32_t MsgIndex = -1;
    char Tag67 = 'N';
    char Tag546 = 0;
    char PosQueryFlag = 1;
    int32_t OrderHolders = 0;
    int32_t DealHolders = 0;
    int32_t AnswerCount = 0; // completed position answers
};

// The record behind MainEvent(1, 1, address, index): 96 bytes, as the host reads it.
struct LoginAccountRecord {
    char AccountType;
    char BranchNo[10];
    char Account[15];
    char Name[50];
    char Id[16];
    int32_t id_cmt;
};
static_assert(sizeof(LoginAccountRecord) == 96, "the host reads a 96-byte account record");
static_assert(offsetof(LoginAccountRecord, id_cmt) == 92);

} // namespace brokel
