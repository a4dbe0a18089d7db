#include "engine/SystemRandomSource.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// getrandom needs no descriptor; this handle stands for it. Any other handle
// is an open descriptor of /dev/urandom.
constexpr unsigned long long kGetrandomHandle = ~0ull;

// getrandom hands out at most 32 MiB - 1 bytes per call.
constexpr unsigned long long kLargestRequest = 33554431;

bool getrandom_available() {
    unsigned char probe = 0;
    if (getrandom(&probe, 0, GRND_NONBLOCK) >= 0) return true;
    // Not yet seeded at early boot: present, and a blocking call will wait for it.
    return errno == EAGAIN;
}

}  // namespace

bool SystemRandomSource::acquire(unsigned long long* handle, bool /*second_attempt*/) {
    if (getrandom_available()) {
        *handle = kGetrandomHandle;
        return true;
    }
    int const descriptor = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    *handle = static_cast<unsigned long long>(descriptor);
    return true;
}

bool SystemRandomSource::generate(unsigned long long handle, void* buffer,
                                  unsigned long long length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    unsigned long long done = 0;
    while (done < length) {
        std::size_t const request =
            static_cast<std::size_t>(std::min(length - done, kLargestRequest));
        ssize_t const got = handle == kGetrandomHandle
                                ? getrandom(bytes + done, request, 0)
                                : read(static_cast<int>(handle), bytes + done, request);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<unsigned long long>(got);
    }
    return true;
}

bool SystemRandomSource::release(unsigned long long handle) {
    if (handle == kGetrandomHandle) return true;
    return close(static_cast<int>(handle)) == 0;
}
