/*
 * Draws seeds and random buffers from a random source, and makes failed writes return errors
 * rather than raise signals. The overloads without a source build a SystemRandomSource and hand it
 * to their counterparts, which acquire a handle, generate bytes and release it, even when
 * generating fails. Failures go to stderr; a seed request still returns a value, while a buffer
 * request returns 0.
 */
#include "engine/Util.h"

#include "engine/RandomSource.h"
#include "engine/SystemRandomSource.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>

namespace {

// Without random bytes a new game still has to differ from the last one.
unsigned int clock_seed() {
    auto const ticks = static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
    // Folds the upper half into the lower, since the cast alone would drop it.
    return static_cast<unsigned int>(ticks ^ (ticks >> 32));
}

void report(char const* message) { std::fputs(message, stderr); }

char const kAcquireFailed[] = "Unable to initialize windows crypto library\n";
char const kGenerateFailed[] = "Unable to generate random bytes\n";
char const kReleaseFailed[] = "Unable to release windows crypto library\n";

}  // namespace

bool acquire_context(unsigned long long* provider) {
    SystemRandomSource source;
    return acquire_context(source, provider);
}

bool acquire_context(RandomSource& source, unsigned long long* provider) {
    // Stops at the first success, so no second handle is opened and leaked.
    return source.acquire(provider, false) || source.acquire(provider, true);
}

namespace Util {

unsigned int random_seed() {
    SystemRandomSource source;
    return random_seed(source);
}

unsigned int random_seed(RandomSource& source) {
    unsigned long long provider = 0;
    if (!acquire_context(source, &provider)) {
        report(kAcquireFailed);
        return clock_seed();
    }
    // For example, bytes 01 02 03 04 give the seed 0x04030201.
    unsigned char bytes[4] = {};
    if (!source.generate(provider, bytes, sizeof bytes)) {
        report(kGenerateFailed);
        // Give the handle back all the same; only the first failure is reported.
        source.release(provider);
        return clock_seed();
    }
    // The bytes in memory order, read as a little-endian integer.
    unsigned int const seed =
        static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
        static_cast<unsigned int>(bytes[2]) << 16 | static_cast<unsigned int>(bytes[3]) << 24;
    // The seed is already complete, so a failed release does not discard it.
    if (!source.release(provider)) report(kReleaseFailed);
    return seed;
}

unsigned long long sysrandom(void* buffer, unsigned long long length) {
    SystemRandomSource source;
    return sysrandom(source, buffer, length);
}

unsigned long long sysrandom(RandomSource& source, void* buffer, unsigned long long length) {
    unsigned long long provider = 0;
    if (!acquire_context(source, &provider)) {
        report(kAcquireFailed);
        return 0;
    }
    if (!source.generate(provider, buffer, length)) {
        report(kGenerateFailed);
        source.release(provider);
        return 0;
    }
    // Here a failed release fails the call, though the buffer is already filled.
    if (!source.release(provider)) {
        report(kReleaseFailed);
        return 0;
    }
    return length;
}

void let_writes_fail() {
    // Ignoring a signal holds for the whole process, including its other threads.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace Util
