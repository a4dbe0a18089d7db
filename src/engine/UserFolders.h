#pragma once

#include <filesystem>
#include <string>

// Where the game keeps the user's files, after the XDG base directory and
// user directory conventions. Built from the environment's values so that
// tests can give their own.
class UserFolders {
public:
    // `home`, `config_home` ($XDG_CONFIG_HOME) may be null or empty when unset.
    UserFolders(char const* home, char const* config_home);
    // From this process's environment.
    static UserFolders from_environment();

    // $XDG_CONFIG_HOME/quelvane, or ~/.config/quelvane.
    std::filesystem::path config() const;
    // The Quelvane folder in the user's Pictures folder: XDG_PICTURES_DIR from
    // user-dirs.dirs when set there, else ~/Pictures.
    std::filesystem::path screenshots() const;

private:
    std::filesystem::path home;
    std::filesystem::path config_home;
};
