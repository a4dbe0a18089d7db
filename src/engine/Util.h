#pragma once

#include <cstddef>

namespace Util {

// Hashes an enumeration by its integer value.
template <typename T>
struct CastHash {
    std::size_t operator()(T value) const { return static_cast<std::size_t>(value); }
};

// 32 random bits from the operating system; a new game is seeded with them.
unsigned int random_seed();

// Fills `buffer` with `length` random bytes from the operating system.
// Returns `length` on success, 0 on any failure.
unsigned long long sysrandom(void* buffer, unsigned long long length);

}  // namespace Util
