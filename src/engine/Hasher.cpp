/*
 * Folds values into one running 64-bit state. Numbers and booleans are widened to eight bytes and,
 * like text, end in add_bytes, so the order of the calls changes the digest.
 */
#include "engine/Hasher.h"

#include <cstdio>
#include <cstring>

namespace {

// The FNV prime for 64 bits.
constexpr std::uint64_t kPrime = 0x100000001b3ull;

}  // namespace

void Hasher::add_bytes(void const* data, std::size_t size) {
    auto const* bytes = static_cast<unsigned char const*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // FNV-1a mixes the byte in before multiplying; swapping the two steps would change every
        // digest. The product wraps modulo 2^64.
        state ^= bytes[i];
        state *= kPrime;
    }
}

void Hasher::add(std::uint64_t value) {
    // Little-endian bytes, so that digests agree across machines.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    add_bytes(bytes, sizeof bytes);
}

void Hasher::add(std::int64_t value) { add(static_cast<std::uint64_t>(value)); }

// Widening keeps the sign, so -1 is hashed as eight 0xFF bytes.
void Hasher::add(int value) { add(static_cast<std::int64_t>(value)); }

void Hasher::add(unsigned int value) { add(static_cast<std::uint64_t>(value)); }

void Hasher::add(bool value) { add(static_cast<std::uint64_t>(value ? 1 : 0)); }

void Hasher::add(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value, "doubles are 64-bit");
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
}

void Hasher::add(std::string const& value) {
    add(static_cast<std::uint64_t>(value.size()));
    add_bytes(value.data(), value.size());
}

std::uint64_t Hasher::value() const { return state; }

std::string Hasher::hex() const {
    // Sixteen digits, padded with leading zeros, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state));
    return text;
}
