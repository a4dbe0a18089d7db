#pragma once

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
