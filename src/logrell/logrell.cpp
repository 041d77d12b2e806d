/*
 * Writes each log line either to a file for the calling thread and day or, in server mode, as a
 * record over the inherited socket. WriteLine makes that choice, and a failed send drops the link
 * and lets the same line go on to its file. While connected, a reader thread watches for the
 * server ending the link. linkMutex covers setting up, using and dropping the link; settingsMutex
 * covers folder, mode and clock.
 */
#include "logrell/logrell.h"

#include "logrell/logrecord.h"
#include "platform/programdir.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace {

// Whether name ends in ".Log" (any case, as the log files were always matched).
bool IsLogFileName(const std::string& name)
{
    constexpr std::string_view ext = ".Log";
    return name.size() > ext.size()
        && strcasecmp(name.c_str() + name.size() - ext.size(), ext.data()) == 0;
}

} // namespace

uint32_t Logrell::CurrentThreadId()
{
    return static_cast<uint32_t>(gettid());
}

Logrell::Logrell()
{
    programFolder = platform::programFolder();
    programFileName = fs::path(platform::programFilePath()).filename().string();
    // Needs programFileName, which is part of the folder name.
    SetLogPath(programFolder.c_str());
}

Logrell::~Logrell()
{
    Disconnect();
}

void Logrell::SetLogPath(const char* path)
{
    // No separator is added: "/srv/" with program "host" gives "/srv/host-Log/".
    const std::string folder = std::string(path ? path : "") + programFileName + "-Log/";
    {
        std::lock_guard lock(settingsMutex);
        logFolder = folder;
    }
    std::error_code ec;
    fs::create_directory(folder, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which ends the loop: a file that cannot be removed is skipped and
        // the walk goes on.
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && IsLogFileName(it->path().filename().string()))
            fs::remove(it->path(), fileEc);
    }
}

void Logrell::SetFileMode(const char* mode)
{
    std::lock_guard lock(settingsMutex);
    fileMode = std::string(mode ? mode : "").substr(0, 7);
}

std::string Logrell::LogFolder() const
{
    std::lock_guard lock(settingsMutex);
    return logFolder;
}

void Logrell::SetClock(std::function<std::time_t()> newClock)
{
    std::lock_guard lock(settingsMutex);
    clock = std::move(newClock);
}

std::string Logrell::LogFilePath(std::time_t time, uint32_t threadId) const
{
    std::tm local{};
    localtime_r(&time, &local);
    char name[64];
    std::snprintf(name, sizeof(name), "%04d%02d%02d[%u].Log", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, threadId);
    return LogFolder() + name;
}

void Logrell::WriteToFile(const char* text)
{
    std::time_t now;
    std::string mode;
    {
        // Released before LogFilePath, which takes the same mutex through LogFolder. The one time
        // read here gives both the file's date and the line's stamp, so they agree around
        // midnight.
        std::lock_guard lock(settingsMutex);
        now = clock ? clock() : std::time(nullptr);
        mode = fileMode;
    }
    std::tm local{};
    localtime_r(&now, &local);
    FILE* file = std::fopen(LogFilePath(now, CurrentThreadId()).c_str(), mode.c_str());
    if (!file)
        return; // the line is dropped, as a log line must never stop its writer
    // Files are bytes here: the line end is written as it stands, one CR LF.
    std::fprintf(file, "[%02d:%02d:%02d]%s\r\n", local.tm_hour, local.tm_min, local.tm_sec, text);
    std::fclose(file);
}

int Logrell::WriteLine(const char* text)
{
    if (!text)
        text = "";
    if (serverMode) {
        std::lock_guard lock(linkMutex);
        // Checked again, as another thread may have dropped the link while this one waited for the
        // mutex.
        if (serverMode) {
            const std::string record =
                BuildLogLineRecord(text, static_cast<uint32_t>(getpid()), CurrentThreadId());
            if (Send(record.data(), static_cast<int>(record.size()), 0) == 0)
                return 0;
            DropLinkLocked();
        }
    }
    WriteToFile(text);
    return 0;
}

int Logrell::WriteFormatted(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    if (!format || std::vsnprintf(buffer, sizeof(buffer), format, args) < 0)
        buffer[0] = '\0';
    return WriteLine(buffer);
}

void Logrell::DropLinkLocked()
{
    // Closing first ends the reader's blocked ReceiveAll; joining first could wait as long as the
    // server stays silent. The reader takes no linkMutex, so it can finish while the caller holds
    // it.
    Close(kNoSocket);
    if (reader.joinable())
        reader.join();
    serverMode = false;
}

int Logrell::ConnectServer(const char* host, int port)
{
    std::lock_guard lock(linkMutex);
    if (serverMode)
        DropLinkLocked();
    if (reader.joinable())
        reader.join();
    if (const int error = Create(AF_INET, SOCK_STREAM, 0); error != 0)
        return error;
    // Set before connecting, so lines written meanwhile wait for linkMutex and then go to the
    // server, or to their files if the connect fails.
    serverMode = true;
    Resolve(host);
    if (const int error = Connect(static_cast<uint16_t>(port), 0); error != 0) {
        serverMode = false;
        return error;
    }
    reader = std::thread([this] { ReadServerMessages(); });
    return 0;
}

void Logrell::Disconnect()
{
    std::lock_guard lock(linkMutex);
    if (serverMode)
        DropLinkLocked();
}

void Logrell::ReadServerMessages()
{
    // The server sends 4-byte messages: type 0 keeps the link, any other type ends it. The loop
    // ends when the link fails or is closed (by either side, or by Disconnect).
    unsigned char message[4];
    while (ReceiveAll(message, sizeof(message), 0) == sizeof(message)) {
        // Bytes 0 and 1 are the type. Close makes the next ReceiveAll fail, which ends the loop;
        // serverMode stays set until a failed Send, Disconnect or ConnectServer drops the link.
        if (message[0] != 0 || message[1] != 0)
            Close(kNoSocket);
    }
}

Logrell::ToolCallback Logrell::SetToolCallback(ToolCallback callback, uint32_t user)
{
    // Returns the callback just passed in, not the previous one.
    return toolCallback.Set(callback, user);
}

void Logrell::ReportToolProgress(const char* path, int count) const
{
    toolCallback(path, count);
}
