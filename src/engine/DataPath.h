#pragma once

#include "engine/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The folder the game reads its images, sounds and music from: the first of
// $QUELVANE_DATA_DIR, content/ in the working directory, the installed data
// folder relative to the executable and content/ beside the executable that
// exists. When none does, the game goes on with "content/" and its assets
// report themselves missing one by one.
class DataPath {
public:
    // The folder used when no candidate exists: today's behaviour.
    static constexpr char const* kFallback = "content/";
    // The largest image, sound or track the game reads (bytes). The largest
    // shipped asset is a 0.65 MB track, and a ten-minute Vorbis track at
    // 192 kbit/s is 14.4 MB; 32 MiB leaves room for replaced art and music at
    // twice that, while a file that never ends (/dev/zero behind a link)
    // costs no more than this.
    static constexpr std::uintmax_t kMaxAssetSize = 32u * 1024 * 1024;

    // Reads an image, sound or track whole: a regular file of at least one
    // byte and at most kMaxAssetSize.
    static RegularFile read_asset(std::string const& path);

    // Looks in the places that `variable` ($QUELVANE_DATA_DIR, null or empty
    // when unset), `working` (the working directory; empty for relative
    // paths) and `executable_folder` (SDL_GetBasePath, empty when unknown) give.
    static DataPath locate(char const* variable, std::filesystem::path const& working,
                           std::string const& executable_folder);
    // The same, for this process.
    static DataPath locate();

    // The folder ending in '/', ready to have an asset name appended.
    std::string const& folder() const;
    bool found() const;
    // Every place looked in, in order.
    std::vector<std::string> const& searched() const;
    // One line for the standard error stream when nothing was found.
    std::string missing_message() const;

private:
    std::string chosen = kFallback;
    bool exists = false;
    std::vector<std::string> places;
};
