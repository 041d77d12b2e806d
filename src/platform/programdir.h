#pragma once
// The running program's own file and folder (where Config.ini and the shipped files lie).

#include <string>

namespace platform {

// The executable's full path, from /proc/self/exe.
std::string programFilePath();

// The folder of the executable, ending with '/'. $TESSEL_PROGRAM_DIR, when set, stands in for
// it, so tests can give a program its own Config.ini.
std::string programFolder();

} // namespace platform
