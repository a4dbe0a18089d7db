#pragma once

#include "engine/RandomSource.h"

// The operating system's random source: the getrandom system call, or
// /dev/urandom on a kernel or sandbox that refuses it.
class SystemRandomSource : public RandomSource {
public:
    bool acquire(unsigned long long* handle, bool second_attempt) override;
    bool generate(unsigned long long handle, void* buffer, unsigned long long length) override;
    bool release(unsigned long long handle) override;
};
