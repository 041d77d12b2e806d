#pragma once
// Records what the order library hands to its host's callbacks, with the thread of each call.

#include "brokel/brokel.h"
#include "brokel/login_account.h"
#include "brokel/order_client.h"

#include "platform/tests/wait.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brokeltest {

struct Event {
    std::string kind; // "connect", "active", "main", "account", "debug"
    int code = 0;
    int a = 0;
    int b = 0;
    std::string text;
    std::thread::id thread;
};

class Recorder {
public:
    static Recorder& instance() {
        static Recorder r;
        return r;
    }
    void add(Event e) {
        e.thread = std::this_thread::get_id();
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<Event> of(const std::string& kind) const {
        std::vector<Event> out;
        for (auto& e : events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    bool has(const std::string& kind, int code, const std::string& text = {}) const {
        for (auto& e : events())
            if (e.kind == kind && e.code == code && (text.empty() || e.text == text)) return true;
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

    static void onDebug(int level, const char* text) { instance().add({"debug", level, 0, 0, text, {}}); }
    // A connect event on the host thread keeps in `a` how many logged-in accounts the session
    // still held when it came (-1 on another thread, which must not read them).
    static void onConnect(int code, const char* text) {
        const bool host = QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread();
        const int accounts = host && brokel::client() ? int(brokel::client()->accounts().size()) : -1;
        instance().add({"connect", code, accounts, 0, text, {}});
    }
    static void onActive(int code, int a, int b, const char* text) { instance().add({"active", code, a, b, text, {}}); }
    static void onAccount(char type, const char* branch, const char* account, const char*, const char*, int) {
        instance().add({"account", type, 0, 0, std::string(branch) + "/" + account, {}});
    }
    static void onMain(int kind, int step, int64_t data, int index) {
        std::string text;
        if (data) {
            const auto* r = reinterpret_cast<const brokel::LoginAccountRecord*>(data);
            text = std::string(1, r->AccountType) + "/" + r->BranchNo + "/" + r->Account;
        }
        instance().add({"main", kind, step, index, text, {}});
    }

    static void onReport(const char* text) { instance().add({"report", 0, 0, 0, text, {}}); }
    static void onDeal(const char* text) { instance().add({"deal", 0, 0, 0, text, {}}); }
    static void onOpenInterest(const char* text) { instance().add({"position", 0, 0, 0, text, {}}); }
    // Bodies the library framed (its level-163 traces), in order.
    std::vector<std::string> sentBodies() const {
        std::vector<std::string> out;
        for (const auto& e : events())
            if (e.kind == "debug" && e.code == 163) out.push_back(e.text);
        return out;
    }

    static void registerAll() {
        MV_SetDebugEvent(&onDebug);
        MV_SetConnectEvent(&onConnect);
        MV_SetActiveEvent(&onActive);
        MV_SetAccountEvent(&onAccount);
        MV_SetMainEvent(&onMain);
        MV_SetOrderReportEvent(&onReport);
        MV_SetOrderDealEvent(&onDeal);
        MV_SetOpenInterestEvent(&onOpenInterest);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

// The host's event loop object, created once per test program.
inline void ensureCoreApplication() {
    static int argc = 1;
    static char name[] = "brokel-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Runs the host's event loop until the condition holds or the time is up.
using platform::testing::pumpUntil;

} // namespace brokeltest
