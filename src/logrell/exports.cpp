// The library's exports over its one logger and one log server.

#include "logrell/logrell_api.h"

#include "logrell/codetools.h"
#include "logrell/logrell.h"
#include "logrell/logrellserver.h"

#include <cstdarg>

namespace {

// Created when the library is loaded, ended when it is unloaded: the server first, then the
// logger (objects of one file end in the reverse order of their definition).
Logrell logger;
LogrellServer server;

// Gives the code tools a reporter that passes each handled file to the logger. It captures nothing
// and uses the global logger, so copies of it stay usable as long as the library is loaded.
CodeToolProgress ToolProgress()
{
    return [](const char* path, int count) { logger.ReportToolProgress(path, count); };
}

} // namespace

extern "C" void KtSetLogPath(const char* path)
{
    logger.SetLogPath(path);
}

extern "C" void KtSetFileMode(const char* mode)
{
    logger.SetFileMode(mode);
}

extern "C" int KtConnectServer(const char* host, int port)
{
    return logger.ConnectServer(host, port);
}

// A variadic function cannot hand its "..." on directly, so the arguments travel as a va_list. The
// result is kept in a variable because va_end must run before the return.
extern "C" int KtWriteToLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = logger.WriteFormatted(format, args);
    va_end(args);
    return result;
}

// Unlike KtWriteToLog, this takes finished text and no arguments to fill in.
extern "C" int KtWriteToLog2(const char* text)
{
    return logger.WriteLine(text);
}

extern "C" void KtDisconnect(void)
{
    logger.Disconnect();
}

// Sets the callback on the same logger that ToolProgress reports to. The user value is 32 bits
// wide, too narrow for a pointer on a 64-bit platform.
extern "C" KtAddLogCallBack KtSetAddLogCallBackFun(KtAddLogCallBack callback, uint32_t user)
{
    return logger.SetToolCallback(callback, user);
}

extern "C" int KtAddLogToCodeFun(const char* path, const char* type, int start,
                                     const char* prefix, const char* suffix)
{
    return AddLogToCodeFun(path, type, start, prefix, suffix, ToolProgress());
}

// Builds one reporter for the whole walk, so files in sub-folders are reported the same way as
// those in the top folder.
extern "C" int KtAddLogToCodeFun_Path(const char* pattern, bool subFolders, const char* type,
                                          int start, const char* prefix, const char* suffix)
{
    return AddLogToCodeFunPath(pattern, subFolders, type, start, prefix, suffix, ToolProgress());
}

extern "C" int KtAddStringLast(const char* path, const char** strings, int count,
                                   const char* text)
{
    return AddStringLast(path, strings, count, text, ToolProgress());
}

extern "C" int KtAddStringLast_Path(const char* pattern, bool subFolders, const char** strings,
                                        int count, const char* text)
{
    return AddStringLastPath(pattern, subFolders, strings, count, text, ToolProgress());
}

// Acts on the one server object, so all callers in the process share its state.
extern "C" bool KtBindLogServer(uint16_t port)
{
    return server.Start(port);
}

extern "C" KtLogServerCallBack KtSetCallBackLogServer(KtLogServerCallBack callback,
                                                          uint32_t user)
{
    return server.SetRecordCallback(callback, user);
}

// Stops the server without ending the object, which lives until the library is unloaded.
extern "C" void KtCloseLogServer(void)
{
    server.Stop();
}
