/*
 * Works out the folders for settings and screenshots from the home and configuration folders fixed
 * at construction. Nothing is created here, and user-dirs.dirs is read again on each request for
 * the screenshot folder.
 */
#include "engine/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

bool given(char const* value) { return value != nullptr && value[0] != '\0'; }

// XDG_PICTURES_DIR from user-dirs.dirs: a shell assignment of a double-quoted
// path that is absolute or starts with $HOME/. Empty when not set there.
std::filesystem::path pictures_from_user_dirs(std::filesystem::path const& file,
                                              std::filesystem::path const& home) {
    // A file that cannot be opened yields no lines, so it ends in the same empty path as a file
    // without the key.
    std::ifstream in(file);
    std::string line;
    std::string const key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        std::size_t const start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::size_t const end = line.rfind('"');
        // With only the opening quote on the line, the last quote found is the key's own; without
        // this check the length below would wrap around.
        if (end < start + key.size()) continue;
        std::string const value = line.substr(start + key.size(), end - start - key.size());
        // Dropping the six characters of "$HOME/" leaves a relative rest, which is joined to home:
        // "$HOME/Art" gives home / "Art".
        if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
        if (value == "$HOME") return home;
        // Any other value is passed over and the search goes on, so the first usable assignment
        // wins.
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

UserFolders::UserFolders(char const* home, char const* config_home)
    : home(given(home) ? home : ""), config_home(given(config_home) ? config_home : "") {
    // Relative values are to be ignored by the XDG conventions.
    if (this->config_home.is_relative()) this->config_home = this->home / ".config";
}

UserFolders UserFolders::from_environment() {
    char const* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the password database is asked instead. If that has no
    // entry either, the constructor turns the null or empty value into an empty path.
    if (!given(home)) {
        passwd const* entry = getpwuid(getuid());
        if (entry != nullptr) home = entry->pw_dir;
    }
    return UserFolders(home, std::getenv("XDG_CONFIG_HOME"));
}

std::filesystem::path UserFolders::config() const { return config_home / "quelvane"; }

std::filesystem::path UserFolders::screenshots() const {
    std::filesystem::path pictures = pictures_from_user_dirs(config_home / "user-dirs.dirs", home);
    if (pictures.empty()) pictures = home / "Pictures";
    return pictures / "Quelvane";
}
