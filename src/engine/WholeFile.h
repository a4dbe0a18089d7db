#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Writes a file whole or not at all. The bytes go to a new file beside the
// name (in the same folder, so that putting it in place is one rename),
// which is synced and renamed over the name only once every byte is on the
// disk. A full disk, a file-size limit or a folder that cannot be written to
// leaves the named file as it was and nothing beside it.
class WholeFile {
public:
    // Writes `bytes` as `path` with permissions `mode`, or those of a new
    // file under the umask. Returns why it could not ("No space left on
    // device"), empty on success.
    static std::string write(std::string const& path, std::string const& bytes,
                             std::optional<mode_t> mode = std::nullopt);
    // Creates a new file beside `path` for writing, named after it and this
    // process, and sets `beside` to its name. Returns its descriptor, or -1
    // with errno set.
    static int create_beside(std::string const& path, std::string& beside);
};
