#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// Read 64 KiB at a time, so that a file that grows while it is read stops
// within one piece of its limit.
constexpr std::size_t kPiece = 64 * 1024;

// Closes the descriptor on every way out of read().
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
};

char const* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string too_large(std::string const& size, std::uintmax_t limit) {
    return "too large (" + size + " bytes; the limit is " + std::to_string(limit) + ")";
}

}  // namespace

RegularFile RegularFile::read(std::string const& path, std::uintmax_t limit, IfEmpty if_empty) {
    RegularFile file;
    // Non-blocking, so that a FIFO without a writer cannot hold the open.
    Descriptor const descriptor{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (descriptor.fd < 0) {
        file.absent = errno == ENOENT;
        file.reason = std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (fstat(descriptor.fd, &info) != 0) {
        file.reason = std::strerror(errno);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.reason = std::string("not a regular file (") + kind_of(info.st_mode) + ")";
        return file;
    }
    auto const size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) {
        file.reason = too_large(std::to_string(size), limit);
        return file;
    }
    // The size is only a hint (files in /proc say 0, a file may grow): read
    // up to one byte past the limit to know whether the end was reached.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    for (;;) {
        std::size_t const have = bytes.size();
        if (have > limit) {
            file.reason = too_large("over " + std::to_string(limit), limit);
            return file;
        }
        bytes.resize(have + kPiece);
        ssize_t const got = ::read(descriptor.fd, &bytes[have], kPiece);
        bytes.resize(have + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got == 0) break;
        if (got < 0 && errno != EINTR) {
            file.reason = std::strerror(errno);
            return file;
        }
    }
    if (bytes.empty() && if_empty == IfEmpty::Refuse) {
        file.reason = "empty file";
        return file;
    }
    file.data = std::move(bytes);
    file.whole = true;
    return file;
}

bool RegularFile::ok() const { return whole; }

bool RegularFile::missing() const { return absent; }

std::string const& RegularFile::bytes() const { return data; }

std::string const& RegularFile::error() const { return reason; }

SDL_RWops* RegularFile::stream() const {
    // Within the limits the game reads with, a file always fits an int.
    auto const size =
        static_cast<int>(std::min<std::size_t>(data.size(), std::numeric_limits<int>::max()));
    return SDL_RWFromConstMem(data.data(), size);
}
