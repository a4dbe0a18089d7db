#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A 64-bit FNV-1a hash of the values fed to it, in order; the digest that
// tells whether two runs of the game ended in the same state.
class Hasher {
public:
    void add_bytes(void const* data, std::size_t size);
    void add(std::uint64_t value);
    void add(std::int64_t value);
    void add(int value);
    void add(unsigned int value);
    void add(bool value);
    // By bit pattern: a replay must reproduce every bit of the physics.
    void add(double value);
    // Length first, so that ("ab", "c") and ("a", "bc") differ.
    void add(std::string const& value);

    std::uint64_t value() const;
    // Sixteen lower-case hexadecimal digits.
    std::string hex() const;

private:
    // The FNV-1a offset basis for 64 bits.
    std::uint64_t state = 0xcbf29ce484222325ull;
};
