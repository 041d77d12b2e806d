#pragma once
// A fuzz target: one entry function that is handed a loader's input whole (a file's bytes or a
// peer's). Built for libFuzzer (TESSEL_LIBFUZZER) it is LLVMFuzzerTestOneInput; built for the
// replay test it registers itself under its name, and the test feeds it the saved inputs.

#include <cstddef>
#include <cstdint>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Registers an entry under its name (the name of its folder below fuzz/regressions/).
bool registerTarget(const char* name, Entry entry);

} // namespace fuzz

#ifdef TESSEL_LIBFUZZER
#define TESSEL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define TESSEL_FUZZ_TARGET(name)                                                                   \
    static int fuzzEntry_##name(const std::uint8_t* data, std::size_t size);                        \
    [[maybe_unused]] static const bool fuzzRegistered_##name = fuzz::registerTarget(#name, &fuzzEntry_##name); \
    static int fuzzEntry_##name(const std::uint8_t* data, std::size_t size)
#endif
