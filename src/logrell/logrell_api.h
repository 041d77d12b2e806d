#pragma once
// The exports of the log library libLogrell.so, plain C functions under these names. Hosts load
// the library by file name and resolve them with dlsym; the pointer types below match them.
//
// Strings are 8-bit, in the system code page. Paths use '/'.

#include <stdbool.h>
#include <stdint.h>

#define LOGRELL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Progress of the source-code tools: the file handled, its number of insertions, the user value.
typedef void (*KtAddLogCallBack)(const char* path, int count, uint32_t user);
// A log server record (head included), valid during the call, and the user value.
typedef void (*KtLogServerCallBack)(const void* record, int length, uint32_t user);

// Log folder := path (ending in '/') + program file name + "-Log/"; created and emptied of "*.Log".
LOGRELL_API void KtSetLogPath(const char* path);
// The mode each log file is opened with (default "a"; at most 7 characters).
LOGRELL_API void KtSetFileMode(const char* mode);
// Sends later lines to the log server at host:port. 0, or the Windows socket error of the connect.
LOGRELL_API int KtConnectServer(const char* host, int port);
// Formats (at most 1,023 characters are kept) and writes one line. Always 0.
LOGRELL_API int KtWriteToLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text as one line. Always 0.
LOGRELL_API int KtWriteToLog2(const char* text);
// When connected: closes the link and returns to the log files.
LOGRELL_API void KtDisconnect(void);
// Stores the tools' progress callback; returns it.
LOGRELL_API KtAddLogCallBack KtSetAddLogCallBackFun(KtAddLogCallBack callback, uint32_t user);

// Inserts "<prefix><n><suffix>" after the opening brace of every function body (type "C" or
// "C++"); n runs from start + 1. The number of insertions.
LOGRELL_API int KtAddLogToCodeFun(const char* path, const char* type, int start, const char* prefix,
                      const char* suffix);
// The same on every file that pattern ("<folder>/*.cpp") matches; numbers run on across files.
LOGRELL_API int KtAddLogToCodeFun_Path(const char* pattern, bool subFolders, const char* type, int start,
                           const char* prefix, const char* suffix);
// Inserts text after the last occurrence of the sequence of strings. 1 when the file changed.
LOGRELL_API int KtAddStringLast(const char* path, const char** strings, int count, const char* text);
// The same on every file that pattern matches; the number of files changed.
LOGRELL_API int KtAddStringLast_Path(const char* pattern, bool subFolders, const char** strings, int count,
                         const char* text);

// Starts the log server on port (loopback, or the address of TESSEL_LOG_SERVER_ADDRESS). false
// when it runs already or the port cannot be bound.
LOGRELL_API bool KtBindLogServer(uint16_t port);
// Stores the server's record callback (before or after the start); returns it.
LOGRELL_API KtLogServerCallBack KtSetCallBackLogServer(KtLogServerCallBack callback, uint32_t user);
// Stops the server and waits for its threads.
LOGRELL_API void KtCloseLogServer(void);

#ifdef __cplusplus
}
#endif

// Pointer types of the exports, for hosts that resolve them by name.
typedef void (*PFN_KtSetLogPath)(const char*);
typedef void (*PFN_KtSetFileMode)(const char*);
typedef int (*PFN_KtConnectServer)(const char*, int);
typedef int (*PFN_KtWriteToLog)(const char*, ...);
typedef int (*PFN_KtWriteToLog2)(const char*);
typedef void (*PFN_KtDisconnect)(void);
typedef KtAddLogCallBack (*PFN_KtSetAddLogCallBackFun)(KtAddLogCallBack, uint32_t);
typedef int (*PFN_KtAddLogToCodeFun)(const char*, const char*, int, const char*, const char*);
typedef int (*PFN_KtAddLogToCodeFun_Path)(const char*, bool, const char*, int, const char*,
                                          const char*);
typedef int (*PFN_KtAddStringLast)(const char*, const char**, int, const char*);
typedef int (*PFN_KtAddStringLast_Path)(const char*, bool, const char**, int, const char*);
typedef bool (*PFN_KtBindLogServer)(uint16_t);
typedef KtLogServerCallBack (*PFN_KtSetCallBackLogServer)(KtLogServerCallBack, uint32_t);
typedef void (*PFN_KtCloseLogServer)(void);
