/*
 * Turns a fatal signal into a crash report and then lets the signal end the process. arm() fills
 * one HandlerState with buffers, paths and machine facts, publishes it through g_state and then
 * installs onFatalSignal, so the handler finds its memory ready. At a crash the first thread
 * claims g_handlingThread; handleCrash gathers the fault data, composes the texts, takes the
 * optional picture, writes the compressed report, starts the upload program and waits for the
 * dialog. The detail flag and the ignored list are atomics, so they can change while the handler
 * is armed.
 */
#include "faultry/crash_handler.h"

#include "faultry/crash_report.h"
#include "faultry/gzip_writer.h"
#include "faultry/process_maps.h"
#include "platform/language.h"

#include <atomic>
#include <cerrno>
#include <cpuid.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace faultry {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kNameSize = 4096;
constexpr std::size_t kMaxIgnored = 64;
constexpr std::size_t kAltStackSize = 64 * 1024;

using SaveDesktopFn = int (*)(const char*, int);

// Everything the handler touches, allocated when the handler is armed.
struct HandlerState {
    // reportsFolder and programFolder are joined to file names with no separator, so both must end
    // in '/'.
    ReportPaths paths;
    std::string uploaderPath;           // empty when the setting names no plain file
    std::string uploaderName;
    std::string dialogPath;             // the crash dialog program in the program folder
    bool screenshotAllowed = false;
    // Stays null unless screenshots are allowed, the library loads and the symbol is found.
    SaveDesktopFn saveDesktop = nullptr;
    MachineInfo machine;

    // Allocated up front because the crashed thread may hold the heap's lock, and new inside the
    // handler could then wait forever.
    std::unique_ptr<char[]> fullText{new char[kReportTextSize]};
    std::unique_ptr<char[]> briefText{new char[kReportTextSize]};
    std::unique_ptr<char[]> reportName{new char[kNameSize]};
    std::unique_ptr<char[]> shotName{new char[kNameSize]};
    // Used twice in one crash: for the temporary report, then, once that is unlinked, for a
    // picture's new name.
    std::unique_ptr<char[]> tempName{new char[kNameSize]};
    std::unique_ptr<char[]> message{new char[kNameSize]};
    CrashInfo crash;
    GzipWriter gzip;
};

// Points at the newest state; the static list in arm() owns it.
HandlerState* g_state = nullptr;
std::unique_ptr<char[]> g_altStack;
// Selects the text for stderr and is also handed to the dialog program as "1" or "0".
std::atomic<bool> g_detailed{false};
std::atomic<std::uint32_t> g_ignored[kMaxIgnored];
std::atomic<std::size_t> g_ignoredCount{0};
// Id of the thread that handles the crash, 0 while there is none. It is claimed once and not given
// back, since the process ends afterwards.
std::atomic<long> g_handlingThread{0};

long currentThread()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

void writeStderr(std::string_view text)
{
    // write() may take only part of the text, so the rest is sent again; an error drops the
    // remainder instead of looping.
    while (!text.empty()) {
        ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool exists(const char* path)
{
    return ::access(path, F_OK) == 0;
}

void fillRecord(FaultRecord& record, int sig, const siginfo_t* info, const ucontext_t* uc)
{
    // The state is reused, so a full reset clears the parameter slots that are not filled below.
    record = FaultRecord{};
    record.code = static_cast<std::uint32_t>(sig);
    record.flags = info ? static_cast<std::uint32_t>(info->si_code) : 0;
    record.address = uc ? static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]) : 0;
    if (info) {
        record.parameters[0] = reinterpret_cast<std::uint64_t>(info->si_addr);
        record.parameters[1] = static_cast<std::uint32_t>(info->si_errno);
    }
    if (uc) {
        record.parameters[2] = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_ERR]);
        record.parameters[3] = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_TRAPNO]);
    }
    record.parameterCount = 4;
    // Needs record.address, set above: the region found for the instruction address names the
    // faulting module.
    findRegion(record.address, record.region);
}

void fillContext(RegisterContext& c, const ucontext_t* uc)
{
    c = RegisterContext{};
    // Without a context the registers stay zero and valid stays false; the report prints the
    // zeros.
    if (!uc)
        return;
    const greg_t* g = uc->uc_mcontext.gregs;
    auto u = [](greg_t v) { return static_cast<std::uint64_t>(v); };
    c.valid = true;
    c.eflags = u(g[REG_EFL]);
    c.rax = u(g[REG_RAX]); c.rbx = u(g[REG_RBX]); c.rcx = u(g[REG_RCX]); c.rdx = u(g[REG_RDX]);
    c.rsi = u(g[REG_RSI]); c.rdi = u(g[REG_RDI]); c.rbp = u(g[REG_RBP]); c.rsp = u(g[REG_RSP]);
    c.rip = u(g[REG_RIP]);
    c.r8 = u(g[REG_R8]); c.r9 = u(g[REG_R9]); c.r10 = u(g[REG_R10]); c.r11 = u(g[REG_R11]);
    c.r12 = u(g[REG_R12]); c.r13 = u(g[REG_R13]); c.r14 = u(g[REG_R14]); c.r15 = u(g[REG_R15]);
    c.csgsfs = u(g[REG_CSGSFS]); c.err = u(g[REG_ERR]); c.trapno = u(g[REG_TRAPNO]); c.cr2 = u(g[REG_CR2]);
    // The kernel may supply no floating-point state, so the pointer is tested before use.
    if (const auto* fp = uc->uc_mcontext.fpregs) {
        c.fpValid = true;
        c.controlWord = fp->cwd;
        c.statusWord = fp->swd;
        c.tagWord = fp->ftw;
        c.errorOffset = fp->rip;
        c.dataOffset = fp->rdp;
        c.mxcsr = fp->mxcsr;
    }
}

void fillMemory(MemoryStatus& m)
{
    m = MemoryStatus{};
    struct sysinfo si {};
    if (::sysinfo(&si) != 0)
        return;
    // sysinfo counts memory in blocks of mem_unit bytes; a unit of 0 is taken as 1 so the sizes do
    // not all become zero.
    const std::uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    m.totalPhys = si.totalram * unit;
    m.availPhys = (si.freeram + si.bufferram) * unit;
    m.totalSwap = si.totalswap * unit;
    m.availSwap = si.freeswap * unit;
    // Share of memory in use: 1000 total and 250 available give 750 * 100 / 1000 = 75. A total of
    // 0 would divide by zero and gives 0.
    m.loadPercent = m.totalPhys ? static_cast<std::uint32_t>((m.totalPhys - m.availPhys) * 100 / m.totalPhys) : 0;
}

void fillTime(LocalTime& t, long utcOffset)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Adds the offset read at arming, because localtime_r can take a lock and does not belong in a
    // signal handler.
    t = breakDownTime(static_cast<long long>(now.tv_sec) + utcOffset);
}

bool isIgnored(int sig)
{
    std::size_t n = g_ignoredCount.load();
    for (std::size_t i = 0; i < n && i < kMaxIgnored; ++i)
        if (g_ignored[i].load() == static_cast<std::uint32_t>(sig))
            return true;
    return false;
}

// Writes the full text and its NUL as the report of number n, through a temporary file so the
// uploader never sees half a report. Returns the number used, or -1 when nothing was written.
long long writeReport(HandlerState& s, std::string_view module, std::uint64_t n)
{
    // The temporary file sits in the reports folder because link() works only within one file
    // system. The process id in its name keeps two crashing processes apart.
    ReportBuffer temp(s.tempName.get(), kNameSize);
    temp.add(s.paths.reportsFolder).add(".").add(module).add(",gz,").dec(::getpid()).add(".part");
    int fd = ::open(temp.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The + 1 includes the terminating NUL, where readReport in the dialog cuts the text.
    bool ok = s.gzip.write(fd, s.fullText.get(), std::strlen(s.fullText.get()) + 1);
    // The call stands before "&& ok" so that fsync, and close below, run even after an earlier
    // failure; one failure is enough to keep the report from being published.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    long long used = -1;
    // Tries up to 1000 numbers from n upwards. The loop is skipped when the temporary file is
    // incomplete, and used stays -1.
    for (int attempt = 0; ok && attempt < 1000; ++attempt, ++n) {
        ReportBuffer name(s.reportName.get(), kNameSize);
        composeReportName(name, s.paths.reportsFolder, module, "gz", n);
        // link() fails when the name exists, where rename() would replace the other report. If
        // number 3 was taken since the caller looked, EEXIST leads on to 4.
        if (::link(temp.data(), name.data()) == 0) {
            used = static_cast<long long>(n);
            break;
        }
        // Any other error would come back with each number, so the search ends.
        if (errno != EEXIST)
            break;
    }
    ::unlink(temp.data());
    return used;
}

void startUploader(HandlerState& s)
{
    if (s.uploaderPath.empty() || ::access(s.uploaderPath.c_str(), X_OK) != 0) {
        ReportBuffer msg(s.message.get(), kNameSize);
        msg.add("Faultry: upload program \"").add(s.uploaderPath.empty() ? s.uploaderName : s.uploaderPath);
        msg.add("\" not found; reports stay in ").add(s.paths.reportsFolder).add("\n");
        writeStderr(msg.view());
        return;
    }
    // _Fork() skips the fork handlers that fork() runs, which makes it usable in a signal handler.
    // The parent does not wait for the upload.
    pid_t pid = ::_Fork();
    if (pid == 0) {
        ::chdir(s.paths.programFolder.c_str());
        char* argv[] = {const_cast<char*>(s.uploaderPath.c_str()), const_cast<char*>(s.paths.dataFolder.c_str()), nullptr};
        ::execve(argv[0], argv, environ);
        ::_exit(127);
    }
}

// Runs the crash dialog program on the report and waits until the user has closed it. False
// when there is no dialog program.
bool showDialog(HandlerState& s, const char* reportFile)
{
    if (::access(s.dialogPath.c_str(), X_OK) != 0)
        return false;
    pid_t pid = ::_Fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Becomes the program's second argument: the report file comes before it and the path for
        // a restart after it.
        char detailed[] = {g_detailed.load() ? '1' : '0', '\0'};
        char* argv[] = {const_cast<char*>(s.dialogPath.c_str()), const_cast<char*>(reportFile), detailed,
                        const_cast<char*>(s.paths.programPath.c_str()), nullptr};
        ::execve(argv[0], argv, environ);
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the process would end while the dialog is
    // still open.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

void handleCrash(int sig, siginfo_t* info, void* context)
{
    // onFatalSignal has already checked that g_state is not null.
    HandlerState& s = *g_state;
    const auto* uc = static_cast<const ucontext_t*>(context);
    CrashInfo& crash = s.crash;
    fillTime(crash.time, s.machine.utcOffsetSeconds);
    fillRecord(crash.record, sig, info, uc);
    fillContext(crash.context, uc);
    fillMemory(crash.memory);

    ReportBuffer full(s.fullText.get(), kReportTextSize);
    ReportBuffer brief(s.briefText.get(), kReportTextSize);
    full.clear();
    brief.clear();
    writeContextReport(full, brief, crash, s.machine);

    const char* module = reportModuleName(crash.record);
    std::uint64_t n = 0;
    // Finds the first number with no report, so numbers 0 to 2 in use give 3. The picture needs
    // this number before the report is written.
    for (;; ++n) {
        ReportBuffer name(s.reportName.get(), kNameSize);
        composeReportName(name, s.paths.reportsFolder, module, "gz", n);
        if (!exists(name.data()))
            break;
    }

    ReportBuffer shot(s.shotName.get(), kNameSize);
    composeReportName(shot, s.paths.reportsFolder, module, "jpg", n);
    // The picture is taken before the report is written, because this section, inside the report,
    // states whether there is one.
    full.add("\r\n[Contents]\r\nReport:\tfull text\r\nScreenshot:\t");
    if (!s.screenshotAllowed) {
        full.add("none (not allowed by the user's setting)\r\n");
    } else if (!s.saveDesktop) {
        full.add("none (no screenshot library)\r\n");
    } else {
        ::unlink(shot.data());
        s.saveDesktop(shot.data(), 20);
        // The result is judged by the file alone. An old picture of this number was unlinked
        // first, so a file found here is new.
        full.add(exists(shot.data()) ? "desktop picture in the file of the same number\r\n" : "none (the screenshot failed)\r\n");
    }

    long long used = writeReport(s, module, n);
    // When writeReport had to move on, say from 3 to 4, the picture is renamed to 4 as well, so
    // the pair keeps one number.
    if (used >= 0 && static_cast<std::uint64_t>(used) != n && exists(shot.data())) {
        ReportBuffer moved(s.tempName.get(), kNameSize);
        composeReportName(moved, s.paths.reportsFolder, module, "jpg", static_cast<std::uint64_t>(used));
        ::rename(shot.data(), moved.data());
    }
    if (used < 0) {
        ReportBuffer msg(s.message.get(), kNameSize);
        msg.add("Faultry: the crash report could not be written to ").add(s.paths.reportsFolder).add("\n");
        writeStderr(msg.view());
    }
    // Started after the report has its final name, so the upload program can find it.
    startUploader(s);

    writeStderr("Faultry: the program ended on a fatal error.\n");
    writeStderr(g_detailed.load() ? full.view() : brief.view());
    writeStderr("\n");
    // Comes last because it blocks until the user closes the dialog. An empty name tells the
    // dialog that no report was written.
    showDialog(s, used >= 0 ? s.reportName.get() : "");
}

void restoreDefault(int sig)
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    long expected = 0;
    const long self = currentThread();
    // The first thread swaps 0 for its own id. On failure expected holds the owner's id, which
    // separates a crash in another thread from one inside the handler.
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        if (expected != self) {
            // Another thread is writing the report; it ends the process when it is done.
            for (;;)
                ::pause();
        }
        // The handler itself failed: end the way the signal would have.
        restoreDefault(sig);
        ::raise(sig);
        return;
    }
    // An ignored signal skips the report but still ends the process below.
    if (g_state && !isIgnored(sig))
        handleCrash(sig, info, context);
    // The signal is blocked while its own handler runs, so one raised here is delivered on return
    // and meets the default action. raise() sets si_code to -6, a value that is not positive, so
    // such a signal is sent again.
    restoreDefault(sig);
    errno = savedErrno;
    // Faults re-run the faulting instruction and end the process with the default action;
    // signals sent by raise() or abort() are sent again.
    if (info == nullptr || info->si_code <= 0)
        ::raise(sig);
}

MachineInfo readMachine()
{
    MachineInfo m;
    unsigned regs[4] = {};
    if (__get_cpuid(0, &regs[0], &regs[1], &regs[2], &regs[3])) {
        // The vendor text comes in the order EBX, EDX, ECX, hence indexes 1, 3, 2. Its 12 bytes
        // leave the last byte of the zeroed array as the NUL.
        std::memcpy(m.vendor, &regs[1], 4);
        std::memcpy(m.vendor + 4, &regs[3], 4);
        std::memcpy(m.vendor + 8, &regs[2], 4);
    }
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        // Three leaves of 16 bytes fill 48 of the 49 bytes; the last stays NUL.
        if (__get_cpuid(0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]))
            std::memcpy(m.processorName + leaf * 16, regs, 16);
    }
    struct utsname u {};
    if (::uname(&u) == 0) {
        // A release of "6.8.0-45" gives 6, 8 and 0; fields that do not match keep their 0.
        std::sscanf(u.release, "%d.%d.%d", &m.majorVersion, &m.minorVersion, &m.buildNumber);
        std::string version = std::string(u.sysname) + " " + u.version;
        // copy() adds no NUL, so the limit leaves the last zero byte in place.
        version.copy(m.kernelVersion, sizeof m.kernelVersion - 1);
    }
    m.systemLangId = m.userLangId = platform::userUiLanguage();
    std::time_t now = std::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    m.utcOffsetSeconds = local.tm_gmtoff;
    return m;
}

} // namespace

bool isPlainFileName(const std::string& name)
{
    // A '/' would let the joined path lead out of the program folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void CrashHandler::arm(const ReportPaths& paths, const CrashSettings& settings)
{
    auto state = std::make_unique<HandlerState>();
    state->paths = paths;
    state->uploaderName = settings.uploader;
    if (isPlainFileName(settings.uploader))
        state->uploaderPath = paths.programFolder + settings.uploader;
    state->dialogPath = paths.programFolder + kDialogProgram;
    state->screenshotAllowed = settings.screenshot;
    if (settings.screenshot) {
        // The library is not closed, since saveDesktop points into it.
        if (void* lib = ::dlopen(settings.screenshotLibrary.c_str(), RTLD_NOW | RTLD_LOCAL))
            state->saveDesktop = reinterpret_cast<SaveDesktopFn>(::dlsym(lib, "SaveDesktopToJpeFileA"));
    }
    state->machine = readMachine();
    // Writing to the buffers makes the system provide their pages now and not during a crash.
    std::memset(state->fullText.get(), 0, kReportTextSize);
    std::memset(state->briefText.get(), 0, kReportTextSize);

    // Lets the handler run when the arming thread's own stack is used up. It is set once, because
    // the system keeps the address and re-arming must not free it.
    if (!g_altStack) {
        g_altStack.reset(new char[kAltStackSize]);
        stack_t ss {};
        ss.ss_sp = g_altStack.get();
        ss.ss_size = kAltStackSize;
        ::sigaltstack(&ss, nullptr);
    }

    // A replaced state stays allocated: a crash on another thread may still be reading it.
    static std::vector<std::unique_ptr<HandlerState>> states;
    g_state = state.get();
    states.push_back(std::move(state));

    // Installed last, once g_state points at a complete state.
    for (int sig : kSignals) {
        struct sigaction sa {};
        sa.sa_sigaction = &onFatalSignal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

bool CrashHandler::armed()
{
    return g_state != nullptr;
}

void CrashHandler::setDetailed(bool detailed)
{
    g_detailed.store(detailed);
}

void CrashHandler::setIgnoredCodes(const std::vector<std::uint32_t>& codes)
{
    std::size_t n = codes.size() < kMaxIgnored ? codes.size() : kMaxIgnored;
    // A count of 0 during the copy makes a signal that arrives now see an empty list and be
    // reported, not matched against half-replaced codes. Codes beyond the first 64 are dropped.
    g_ignoredCount.store(0);
    for (std::size_t i = 0; i < n; ++i)
        g_ignored[i].store(codes[i]);
    g_ignoredCount.store(n);
}

} // namespace faultry
