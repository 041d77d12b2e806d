#include "tessel/scripts/script_text_room.h"

// The engine's text, as its own code lays it out.
#include <private/qv4string_p.h>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tessel {

namespace {

thread_local const TextRoom* t_room = nullptr;

using Simplify = void (*)(const QV4::Heap::String*);
// The engine's function as it was: its first instructions, then a jump to the rest of it.
Simplify g_simplify = nullptr;
// The engine's addition of two values, which makes a joined text's block right after it made the
// text: the parts and the text are held where the collector sees them, so a collection there
// frees only garbage.
std::uintptr_t g_addBegin = 0, g_addEnd = 0;

#if defined(__x86_64__)
// The engine's function (const, so its one argument is the text) begins by keeping that argument,
// making its frame and loading the stack guard: 17 bytes that depend on nothing around them, so
// they run as well from a copy. The jump that replaces them takes 14.
constexpr unsigned char kFirstInstructions[] = {
    0x53,                                            // push %rbx
    0x48, 0x89, 0xfb,                                // mov %rdi, %rbx
    0x48, 0x83, 0xec, 0x20,                          // sub $0x20, %rsp
    0x64, 0x48, 0x8b, 0x04, 0x25, 0x28, 0, 0, 0,    // mov %fs:0x28, %rax
};
constexpr std::size_t kJump = 14;
static_assert(sizeof kFirstInstructions >= kJump);

// jmp *0(%rip), then the address it reads.
void writeJump(unsigned char* at, const void* to)
{
    const unsigned char jump[] = {0xff, 0x25, 0, 0, 0, 0};
    std::memcpy(at, jump, sizeof jump);
    const auto address = reinterpret_cast<std::uintptr_t>(to);
    std::memcpy(at + sizeof jump, &address, sizeof address);
}
#endif

// The text becomes the empty one, as made by the engine: no parts, no characters.
void leaveEmpty(const QV4::Heap::String* s)
{
    const auto* joined = static_cast<const QV4::Heap::ComplexString*>(s);
    joined->left = nullptr;
    joined->right = nullptr;
    s->identifier = QV4::PropertyKey::invalid();
    s->subtype = QV4::Heap::String::StringType_Unknown;
}

// In place of the engine's function: the block is the text's length in characters.
void simplifyChecked(const QV4::Heap::String* s)
{
    if (const TextRoom* room = t_room) {
        const std::size_t bytes = static_cast<std::size_t>(s->length()) * sizeof(char16_t);
        if (bytes >= TextRoom::kChecked && !room->fits(bytes)) {
            const auto from = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
            const bool collectable = from >= g_addBegin && from < g_addEnd;
            if (!collectable || (room->collect(), !room->fits(bytes))) {
                leaveEmpty(s);
                room->refuse();
                return;
            }
        }
    }
    g_simplify(s);
}

bool patch()
{
#if defined(__x86_64__)
    auto* target = static_cast<unsigned char*>(dlsym(RTLD_DEFAULT, "_ZNK3QV44Heap6String14simplifyStringEv"));
    if (!target || std::memcmp(target, kFirstInstructions, sizeof kFirstInstructions) != 0)
        return false;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The copy of the first instructions and the jump back to the rest.
    void* copy = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    auto* code = static_cast<unsigned char*>(copy);
    std::memcpy(code, kFirstInstructions, sizeof kFirstInstructions);
    writeJump(code + sizeof kFirstInstructions, target + sizeof kFirstInstructions);
    if (::mprotect(copy, page, PROT_READ | PROT_EXEC) != 0) {
        ::munmap(copy, page);
        return false;
    }
    g_simplify = reinterpret_cast<Simplify>(copy);
    Dl_info info;
    void* symbol = nullptr;
    void* add = dlsym(RTLD_DEFAULT, "_ZN3QV414RuntimeHelpers9addHelperEPNS_15ExecutionEngineERKNS_5ValueES5_");
    if (add && dladdr1(add, &info, &symbol, RTLD_DL_SYMENT) && symbol) {
        g_addBegin = reinterpret_cast<std::uintptr_t>(add);
        g_addEnd = g_addBegin + static_cast<const ElfW(Sym)*>(symbol)->st_size;
    }
    // The engine's pages, writable for as long as the jump takes to write.
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(target) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(target) + kJump + page - 1) & ~(page - 1);
    if (::mprotect(reinterpret_cast<void*>(begin), end - begin, PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
        return false;
    writeJump(target, reinterpret_cast<const void*>(&simplifyChecked));
    ::mprotect(reinterpret_cast<void*>(begin), end - begin, PROT_READ | PROT_EXEC);
    return true;
#else
    return false;
#endif
}

} // namespace

bool TextRoom::install()
{
    static const bool installed = patch();
    return installed;
}

TextRoom::Watch::Watch(const TextRoom& room) noexcept : previous_(t_room)
{
    t_room = &room;
}

TextRoom::Watch::~Watch()
{
    t_room = previous_;
}

} // namespace tessel
