#include "tessel/scripts/script_memory.h"

#include <QJSEngine>

// The engine's own accounts: Qt has no public call for them.
#include <private/qv4engine_p.h>
#include <private/qv4mm_p.h>
#include <private/qv4persistent_p.h>

#include <QHash>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace tessel {

namespace {

// The engine's table of its live compiled patterns, a hash by source and flags: its own header
// needs the pattern compiler's, which Qt does not ship, so the table is read through a key of the
// same layout (the engine's key is a QString and flags, and the table a QHash of nothing else).
struct PatternKey {
    QString pattern;
    uint flags;
};
using PatternTable = QHash<PatternKey, QV4::WeakValue>;

} // namespace

std::size_t javaScriptHeap(QJSEngine& engine)
{
    QV4::ExecutionEngine* v4 = engine.handle();
    const QV4::MemoryManager* mm = v4->memoryManager;
    // Code compiled from text (the script, eval, Function) is kept outside the heap until its last
    // function goes: its compiled unit and about 1 KB of the engine's tables around each.
    std::size_t outside = 0;
    for (const QV4::ExecutableCompilationUnit* unit : v4->compilationUnits)
        outside += unit->unitData()->unitSize + 1024;
    // Each pattern compiled and alive, whether made from text or written in code: the engine keeps
    // one entry per pattern and drops it when the pattern is collected.
    if (const auto* patterns = reinterpret_cast<const PatternTable*>(v4->regExpCache))
        for (auto it = patterns->cbegin(); it != patterns->cend(); ++it)
            outside += kPatternBytes + kPatternCharacterBytes * static_cast<std::size_t>(it.key().pattern.size());
    return mm->getAllocatedMem() + mm->unmanagedHeapSize + outside;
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
