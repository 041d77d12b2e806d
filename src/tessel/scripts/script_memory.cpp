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
    QV4::ExecutionEngine* v4 = engine.handle();
    const QV4::MemoryManager* mm = v4->memoryManager;
    // Code compiled from text (the script, eval, Function) is kept outside the heap until its last
    // function goes: its compiled unit, and about 1 KB of the engine's tables around each.
    std::size_t code = 0;
    for (const QV4::ExecutableCompilationUnit* unit : v4->compilationUnits)
        code += unit->unitData()->unitSize + 1024;
    return mm->getAllocatedMem() + mm->unmanagedHeapSize + code;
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
