#include "engine/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int WholeFile::create_beside(std::string const& path, std::string& beside) {
    // Made with O_EXCL under a name of this process's, so that nothing else
    // is written over; 0666 leaves the umask to decide as for any new file.
    std::string const stem = path + ".part" + std::to_string(getpid());
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        beside = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

std::string WholeFile::write(std::string const& path, std::string const& bytes,
                             std::optional<mode_t> mode) {
    std::string beside;
    int const fd = create_beside(path, beside);
    if (fd < 0) return std::strerror(errno);
    int error = 0;
    std::size_t written = 0;
    while (error == 0 && written < bytes.size()) {
        ssize_t const n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        // A write that takes nothing will not take more on a second try.
        if (n == 0) error = ENOSPC;
        if (n > 0) written += static_cast<std::size_t>(n);
    }
    if (error == 0 && mode && fchmod(fd, *mode) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    // Some file systems only say at the close that the data did not fit.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(beside.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(beside.c_str());
        return std::strerror(error);
    }
    return {};
}
