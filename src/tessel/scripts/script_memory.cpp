#include "tessel/scripts/script_memory.h"

#include <QJSEngine>

// The engine's own accounts: Qt has no public call for them.
#include <private/qv4engine_p.h>
#include <private/qv4mm_p.h>

#include <cstdio>
#include <unistd.h>

namespace tessel {

std::size_t javaScriptHeap(QJSEngine& engine)
{
    const QV4::MemoryManager* mm = engine.handle()->memoryManager;
    return mm->getAllocatedMem() + mm->unmanagedHeapSize;
}

std::size_t residentBytes()
{
    // The second field of statm: resident pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (read != 2)
        return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace tessel
