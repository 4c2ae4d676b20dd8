// rand/srand: state = state * 214013 + 2531011 (mod 2^32), result bits 16 to 30 of the new state.
#include <cstdlib>

#include <cstdint>

namespace {
thread_local std::uint32_t t_randState = 1;
}

extern "C" int rand() noexcept {
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) noexcept {
    t_randState = seed;
}
