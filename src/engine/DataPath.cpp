/*
 * Builds an ordered list of candidate data folders and picks the first that exists. The
 * argument-free locate gathers the environment variable and the executable's folder and passes
 * them to the other overload, which does the search. Each candidate is kept, so missing_message
 * can name them all.
 */
#include "engine/DataPath.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#ifndef QUELVANE_DATA_FROM_EXECUTABLE
#define QUELVANE_DATA_FROM_EXECUTABLE "../share/quelvane"
#endif

namespace {

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool is_folder(std::string const& path) {
    std::error_code error;
    // The error_code overload reports an unreadable path as false instead of throwing, so the
    // search moves on to the next candidate.
    return std::filesystem::is_directory(path, error);
}

}  // namespace

DataPath DataPath::locate(char const* variable, std::filesystem::path const& working,
                          std::string const& executable_folder) {
    DataPath path;
    if (variable != nullptr && variable[0] != '\0') path.places.push_back(with_slash(variable));
    path.places.push_back(with_slash((working / "content").string()));
    if (!executable_folder.empty()) {
        std::filesystem::path const base(executable_folder);
        // Normalizing works on the text alone: /usr/bin/ with ../share/quelvane becomes
        // /usr/share/quelvane.
        path.places.push_back(
            with_slash((base / QUELVANE_DATA_FROM_EXECUTABLE).lexically_normal().string()));
        path.places.push_back(with_slash((base / "content").string()));
    }
    for (auto const& place : path.places) {
        if (is_folder(place)) {
            path.chosen = place;
            path.exists = true;
            break;
        }
    }
    return path;
}

RegularFile DataPath::read_asset(std::string const& path) {
    return RegularFile::read(path, kMaxAssetSize, RegularFile::IfEmpty::Refuse);
}

DataPath DataPath::locate() {
    std::string executable_folder;
    if (char* base = SDL_GetBasePath()) {
        executable_folder = base;
        // SDL hands over ownership of this string, so it is freed once copied.
        SDL_free(base);
    }
    // An empty working path keeps the relative "content/" of a game run from its source tree.
    return locate(std::getenv("QUELVANE_DATA_DIR"), std::filesystem::path(), executable_folder);
}

std::string const& DataPath::folder() const { return chosen; }

bool DataPath::found() const { return exists; }

std::vector<std::string> const& DataPath::searched() const { return places; }

std::string DataPath::missing_message() const {
    std::string line = "No game data found; looked in";
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Three places read as "a, b and c".
        line += i == 0 ? " " : (i + 1 == places.size() ? " and " : ", ");
        line += places[i];
    }
    return line;
}
