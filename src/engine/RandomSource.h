#pragma once

// A source of unpredictable bytes reached through a handle: acquire it,
// generate bytes with it, release it. Each step reports success.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // One attempt at opening a handle; `second_attempt` is true on the retry.
    virtual bool acquire(unsigned long long* handle, bool second_attempt) = 0;
    virtual bool generate(unsigned long long handle, void* buffer, unsigned long long length) = 0;
    virtual bool release(unsigned long long handle) = 0;
};
