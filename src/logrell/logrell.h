#pragma once
// Logrell: the process-wide logger. It writes text lines to daily log files, one file per thread
// and day in its log folder, or, once connected, forwards them to a log server as line records.
//
// Log file: <log folder>YYYYMMDD[<thread id>].Log; each line "[hh:mm:ss]<text>" and CR LF. The file
// is opened for every line with the file mode (default "a").
//
// A line that fails to reach the server is written to its file instead, and the logger stays on
// files from then on: no line is lost to a broken link.

#include "logrell/ktsocketclient.h"
#include "logrell/lockedcallback.h"

#include <atomic>
#include <cstdarg>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class Logrell : public KtSocketClient {
public:
    // Progress callback of the source-code tools: (file path, insertions made, user value).
    using ToolCallback = LockedCallback<const char*, int>::Function;
    // Longest formatted text of WriteFormatted, its NUL included; longer texts are cut.
    static constexpr int kFormatBufferSize = 1024;

    // Finds the host program's folder (platform::programFolder) and file name and starts logging
    // to "<program folder><program file name>-Log/", emptied of its log files.
    Logrell();
    // Disconnects from the server when connected.
    ~Logrell() override;

    // Log folder := path + program file name + "-Log/"; creates it (one level) and deletes the
    // log files ("*.Log") in it. Other files stay.
    void SetLogPath(const char* path);
    // The mode every log file is opened with (at most 7 characters are kept).
    void SetFileMode(const char* mode);

    // Sends every later line to the log server at host:port. 0, or the Windows socket error of
    // the connect (the logger then stays on files). A host that does not resolve is not an error
    // here: the first line then falls back to its file.
    int ConnectServer(const char* host, int port);
    // When connected: closes the link, waits for its reader thread and returns to files.
    void Disconnect();

    // Writes text as one line. Always 0.
    int WriteLine(const char* text);
    // Formats like vsnprintf into kFormatBufferSize bytes and writes the result as one line.
    int WriteFormatted(const char* format, va_list args);

    ToolCallback SetToolCallback(ToolCallback callback, uint32_t user);
    // Tells the tool callback (when set) about one handled file.
    void ReportToolProgress(const char* path, int count) const;

    bool IsServerMode() const { return serverMode.load(); }
    const std::string& ProgramFolder() const { return programFolder; }
    const std::string& ProgramFileName() const { return programFileName; }
    std::string LogFolder() const;
    // The log file of a thread on the local day of time.
    std::string LogFilePath(std::time_t time, uint32_t threadId) const;

    // The clock of the line times and file dates; the system clock unless a test sets another.
    void SetClock(std::function<std::time_t()> clock);

    // The calling thread's id as written in file names and records.
    static uint32_t CurrentThreadId();

private:
    void WriteToFile(const char* text);
    // Closes the link and waits for its reader; callers hold linkMutex.
    void DropLinkLocked();
    void ReadServerMessages();

    mutable std::mutex settingsMutex; // log folder, file mode, clock
    std::string programFolder;
    std::string programFileName;
    std::string logFolder;
    std::string fileMode = "a";
    std::function<std::time_t()> clock;
    LockedCallback<const char*, int> toolCallback; // (path, count)

    // Server mode: held while a record is sent, so that records of several threads never mix on
    // the link, and while the link is set up or dropped.
    std::mutex linkMutex;
    std::atomic<bool> serverMode{false};
    std::thread reader;
};
