#include "tessel/scripts/script_memory.h"

#include "tessel/scripts/script_builtin_guard.h"

#include <QJSEngine>

// The engine's own accounts: Qt has no public call for them.
#include <private/qv4engine_p.h>
#include <private/qv4mm_p.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace tessel {

std::size_t javaScriptHeap(QJSEngine& engine)
{
    QV4::ExecutionEngine* v4 = engine.handle();
    const QV4::MemoryManager* mm = v4->memoryManager;
    // Code compiled from text (the script, eval, Function) is kept outside the heap until its last
    // function goes: its compiled unit, about 1 KB of the engine's tables around each, and the
    // patterns its literals compiled, at the cost the built-ins' guard charges a pattern made
    // from text.
    std::size_t code = 0;
    for (const QV4::ExecutableCompilationUnit* unit : v4->compilationUnits) {
        const QV4::CompiledData::Unit* data = unit->unitData();
        code += data->unitSize + 1024;
        const auto* base = reinterpret_cast<const char*>(data);
        const auto* strings = reinterpret_cast<const quint32_le*>(base + data->offsetToStringTable);
        for (quint32 k = 0; k < data->regexpTableSize; ++k) {
            const quint32 index = data->regexpAt(static_cast<int>(k))->stringIndex();
            if (index >= data->stringTableSize)
                continue;
            const auto* source = reinterpret_cast<const QV4::CompiledData::String*>(base + strings[index]);
            code += BuiltinGuard::kPatternBytes +
                    BuiltinGuard::kPatternCharacterBytes * static_cast<std::size_t>(std::max<qint32>(source->size, 0));
        }
    }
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
