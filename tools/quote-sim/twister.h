#pragma once
// The quote stream's random numbers: the 32-bit Mersenne twister (the same numbers as
// std::mt19937 from the same seed), kept in 32-bit words and regenerated in blocks the
// compiler can vectorise. The standard engine keeps its state in 64-bit words here and
// regenerates it one word at a time, which made it the largest cost of every update.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quotesim {

class Twister {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    explicit Twister(uint32_t seed = 5489u)
    {
        state_[0] = seed;
        for (uint32_t i = 1; i < kN; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
        next_ = kN;
    }

    result_type operator()()
    {
        if (next_ >= kN)
            regenerate();
        uint32_t y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr uint32_t kN = 624, kM = 397;
    using Lanes = uint32_t __attribute__((vector_size(16)));
    static constexpr uint32_t kWidth = 4;

    // One word of the next state from word i, word i + 1 and word i + kM (mod kN).
    template <typename T>
    static T twist(T word, T nextWord, T far)
    {
        const T y = (word & 0x80000000u) | (nextWord & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((T{} - (y & 1u)) & 0x9908b0dfu);
    }
    Lanes lanes(uint32_t at) const
    {
        Lanes v;
        std::memcpy(&v, state_ + at, sizeof v);
        return v;
    }
    // Words i and i + 1 are read before word i is written, and word i + kM - kN was written
    // kN - kM words earlier: blocks of four words at a time give the same result as one by one.
    void regenerate()
    {
        constexpr uint32_t kFirst = kN - kM;                  // words whose far word is still old
        constexpr uint32_t kFirstBlocks = kFirst / kWidth * kWidth;
        static_assert((kN - 1 - kFirst) % kWidth == 0);       // the rest is whole blocks
        for (uint32_t i = 0; i < kFirstBlocks; i += kWidth) {
            const Lanes v = twist(lanes(i), lanes(i + 1), lanes(i + kM));
            std::memcpy(state_ + i, &v, sizeof v);
        }
        for (uint32_t i = kFirstBlocks; i < kFirst; ++i)
            state_[i] = twist(state_[i], state_[i + 1], state_[i + kM]);
        for (uint32_t i = kFirst; i < kN - 1; i += kWidth) {
            const Lanes v = twist(lanes(i), lanes(i + 1), lanes(i - kFirst));
            std::memcpy(state_ + i, &v, sizeof v);
        }
        state_[kN - 1] = twist(state_[kN - 1], state_[0], state_[kM - 1]);
        next_ = 0;
    }

    uint32_t state_[kN];
    uint32_t next_;
};

} // namespace quotesim
