/*
 * Loads the signing library on demand, fills the signer's function pointers from it, and shuts it
 * down again on destruction. bind either resolves the full set of functions or leaves the signer
 * unbound, so callers must see it succeed before using a pointer.
 */
#include "brokel/cert_signer.h"

#include <dlfcn.h>

namespace brokel {

CertSigner::~CertSigner() {
    if (!handle_) return;
    // Finalization runs before dlclose, since its code is unmapped with the library.
    if (finalization_) finalization_();
    dlclose(handle_);
}

bool CertSigner::bind(std::string& trace) {
    if (handle_) return true;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // general names such as Initialization out of the global scope.
    void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        trace = "ERROR: unable to load SertSign DLL";
        return false;
    }
    SignerInitialization initialization = nullptr;
    SignerFinalization finalization = nullptr;
    const struct {
        const char* name;
        void** slot;
    } functions[] = {
        {"Initialization", reinterpret_cast<void**>(&initialization)},
        {"Finalization", reinterpret_cast<void**>(&finalization)},
        {"SetSignInfo", reinterpret_cast<void**>(&setSignInfo)},
        {"SetCertInfo", reinterpret_cast<void**>(&setCertInfo)},
        {"CertSign", reinterpret_cast<void**>(&certSign)},
        {"GetSignature", reinterpret_cast<void**>(&getSignature)},
        {"GetExpDateTime", reinterpret_cast<void**>(&getExpDateTime)},
        {"GetCertSerialNum", reinterpret_cast<void**>(&getCertSerialNum)},
        {"GetCertLibType", reinterpret_cast<void**>(&getCertLibType)},
    };
    for (const auto& f : functions) {
        *f.slot = dlsym(handle, f.name);
        if (!*f.slot) {
            trace = "ERROR: unable to find DLL function";
            // Clears the slots already filled, which would otherwise point into the unloaded
            // library.
            for (const auto& g : functions) *g.slot = nullptr;
            dlclose(handle);
            return false;
        }
    }
    handle_ = handle;
    finalization_ = finalization;
    initialization();
    return true;
}

} // namespace brokel
