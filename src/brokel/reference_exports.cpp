// The exported lookups over the reference tables and the sent-log package.
#include "brokel/brokel.h"

#include "brokel/order_client.h"
#include "brokel/sent_log_pack.h"

#include <mutex>
#include <string>

using brokel::client;
using brokel::OrderClient;

namespace {
// Guards both text buffers below while they are refilled. A pointer handed out refers to the
// buffer itself, so its text lasts only until the next call of the same function; callers copy it
// first.
std::mutex g_textMutex;
std::string g_fieldRefText;
std::string g_snorText;
constexpr const char* kSentFolder = "Order/Log/Routine/Sent";
constexpr const char* kPackage = "Sent.pak";

// Without a client the text is dropped. It goes through "%s" so that a percent sign in it is not
// read as a format.
void traceFailure(const std::string& why) {
    if (OrderClient* c = client()) c->debug(brokel::kDebugTrace, "%s", why.c_str());
}
} // namespace

BROKEL_API const char* MV_GetOTypeString(uint16_t mExch, uint16_t sExch) {
    OrderClient* c = client();
    return c ? c->reference().oTypeString(mExch, sExch) : nullptr;
}

BROKEL_API const char* MV_GetFordtString(uint16_t mExch, uint16_t sExch) {
    OrderClient* c = client();
    return c ? c->reference().fordtString(mExch, sExch) : nullptr;
}

BROKEL_API const char* MV_GetFordtFieldRef(const char* fordt) {
    OrderClient* c = client();
    if (!c || !fordt) return nullptr;
    std::lock_guard lock(g_textMutex);
    g_fieldRefText = c->reference().fordtFieldRef(fordt);
    // An empty result becomes null, so the host tests one value for no client, no argument and
    // nothing found.
    return g_fieldRefText.empty() ? nullptr : g_fieldRefText.c_str();
}

BROKEL_API const char* MV_GetSNORInfo(int mExch, const char* symbol) {
    OrderClient* c = client();
    if (!c || !symbol) return nullptr;
    std::lock_guard lock(g_textMutex);
    g_snorText = c->reference().snorInfo(mExch, symbol);
    return g_snorText.empty() ? nullptr : g_snorText.c_str();
}

BROKEL_API int MV_PackSentLog() {
    std::string why;
    if (brokel::packSentLog(kSentFolder, kPackage, &why) == 1) return 0;
    traceFailure(why);
    return -1;
}

// Turns the three outcomes into export codes: 1 gives 0, 0 gives -1, and any other result gives
// -2.
BROKEL_API int MV_UnPackSentLog() {
    std::string why;
    const int result = brokel::unpackSentLog(kPackage, ".", &why);
    if (result == 1) return 0;
    traceFailure(why);
    return result == 0 ? -1 : -2;
}
