#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// A whole file read into memory, but only a regular file within a size limit.
// Opening never blocks (a FIFO without a writer), and nothing endless or huge
// (/dev/zero, a device, a runaway file) is read: such a file is refused with
// its reason. A symbolic link to a regular file reads as that file.
class RegularFile {
public:
    // Whether a file with nothing in it counts as read.
    enum class IfEmpty { Read, Refuse };

    static RegularFile read(std::string const& path, std::uintmax_t limit,
                            IfEmpty if_empty = IfEmpty::Read);

    // The file was read whole (false for a default-made one, which holds nothing).
    bool ok() const;
    // The path names nothing; the caller may take that as "not set".
    bool missing() const;
    std::string const& bytes() const;
    // Why the file was not read, for a line naming it ("not a regular file
    // (a FIFO)"); empty when it was.
    std::string const& error() const;
    // A read-only SDL stream over bytes(), which must outlive it and stay
    // unchanged; SDL_RWclose frees it (a loader's `freesrc` does).
    SDL_RWops* stream() const;

private:
    std::string data;
    std::string reason;
    bool whole = false;
    bool absent = false;
};
