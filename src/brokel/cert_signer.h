#pragma once
// The certificate signer: an outside library of nine C functions, loaded by full path from the
// program's folder ("libCertSigner.so") on first need. Every function returns 0 on success.

#include <cstdint>
#include <string>

namespace brokel {

// The record handed to SetCertInfo.
struct CertInfoRecord {
    char CertPath[256];
    char CertSecret[24];
    char Id[16];
    char BranchNo[16];
    char Account[16];
    char AccountType;
};

extern "C" {
typedef int (*SignerInitialization)();
typedef int (*SignerFinalization)();
typedef int (*SignerSetSignInfo)(int mode, const char* config, const char* text1, const char* text2, int* out);
typedef int (*SignerSetCertInfo)(const CertInfoRecord* record, int* errorCode);
typedef int (*SignerCertSign)(const char* text, int* errorCode);
typedef int (*SignerGetSignature)(char* out, int size);
typedef int (*SignerGetExpDateTime)(int* date, int* time);
typedef int (*SignerGetCertSerialNum)(char* out, int size);
typedef int (*SignerGetCertLibType)(char* out, int size, char* again, int againSize);
}

class CertSigner {
public:
    explicit CertSigner(std::string path) : path_(std::move(path)) {}
    ~CertSigner();
    CertSigner(const CertSigner&) = delete;
    CertSigner& operator=(const CertSigner&) = delete;

    // Loads the library and resolves its nine functions; calls Initialization once. The texts
    // of a failure go to trace.
    bool bind(std::string& trace);
    bool bound() const { return handle_ != nullptr; }

    SignerSetSignInfo setSignInfo = nullptr;
    SignerSetCertInfo setCertInfo = nullptr;
    SignerCertSign certSign = nullptr;
    SignerGetSignature getSignature = nullptr;
    SignerGetExpDateTime getExpDateTime = nullptr;
    SignerGetCertSerialNum getCertSerialNum = nullptr;
    SignerGetCertLibType getCertLibType = nullptr;

private:
    std::string path_;
    void* handle_ = nullptr;
    SignerFinalization finalization_ = nullptr;
};

} // namespace brokel
