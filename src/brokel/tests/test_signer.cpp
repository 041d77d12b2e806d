// A certificate signer for tests: signs nothing, records the texts it was given, and reports the
// expiry a test set.
#include "brokel/cert_signer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Grows with every CertSign and is never cleared here, so counts run on for as long as the library
// stays loaded.
std::vector<std::string> g_texts;
int g_expiryDate = 20991231;
int g_expiryTime = 235959;
std::string g_lastSecret;
} // namespace

// C linkage keeps the names unmangled and default visibility keeps them exported, so they can be
// looked up by name at run time.
#define SIGNER_API extern "C" __attribute__((visibility("default")))

SIGNER_API int Initialization() { return 0; }
SIGNER_API int Finalization() { return 0; }
SIGNER_API int SetSignInfo(int, const char*, const char*, const char*, int* out) {
    if (out) *out = 0;
    return 0;
}
SIGNER_API int SetCertInfo(const brokel::CertInfoRecord* record, int* errorCode) {
    g_lastSecret = record->CertSecret;
    if (errorCode) *errorCode = 0;
    return 0;
}
SIGNER_API int CertSign(const char* text, int* errorCode) {
    g_texts.emplace_back(text);
    if (errorCode) *errorCode = 0;
    return 0;
}
SIGNER_API int GetSignature(char* out, int size) {
    // The number is the count of texts so far: "SIG2" after the second CertSign, which ties a
    // signature to its text.
    std::snprintf(out, static_cast<std::size_t>(size), "SIG%zu", g_texts.size());
    return 0;
}
SIGNER_API int GetExpDateTime(int* date, int* time) {
    *date = g_expiryDate;
    *time = g_expiryTime;
    return 0;
}
SIGNER_API int GetCertSerialNum(char* out, int size) {
    std::snprintf(out, static_cast<std::size_t>(size), "SERIAL1");
    return 0;
}
SIGNER_API int GetCertLibType(char* out, int size, char* again, int againSize) {
    std::snprintf(out, static_cast<std::size_t>(size), "TEST");
    std::snprintf(again, static_cast<std::size_t>(againSize), "TEST");
    return 0;
}

// For the tests themselves.
SIGNER_API void TestSigner_SetExpiry(int date, int time) {
    g_expiryDate = date;
    g_expiryTime = time;
}
SIGNER_API int TestSigner_TextCount() { return static_cast<int>(g_texts.size()); }
// An index out of range throws. The pointer holds only until the next CertSign, which may move the
// stored strings.
SIGNER_API const char* TestSigner_Text(int index) { return g_texts.at(static_cast<std::size_t>(index)).c_str(); }
// Valid until the next SetCertInfo replaces the secret.
SIGNER_API const char* TestSigner_LastSecret() { return g_lastSecret.c_str(); }
