#pragma once

#include "input_audio/Input.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The player's settings as an INI file: full-screen mode, volumes and the keys
// of each logical button. Reading never fails: a bad line gives one message
// and leaves its entry at the default. Rewriting keeps every other line,
// comments and unknown entries included, as it was.
class Settings {
public:
    static constexpr int kMaxVolume = 100;
    // The largest settings file read (bytes): the game writes under 1 KB, so
    // a thousand times that holds any file a player writes by hand, and a
    // link to an endless file costs no more.
    static constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;

    // Defaults, laid out as the file the game writes when there is none.
    Settings();
    // Reads `text`; messages name `file_name` and the line.
    Settings(std::string const& text, std::string const& file_name,
             std::vector<std::string>& messages);
    // Reads `file`; a missing file gives the defaults without a message, and
    // one that is no regular file or too large gives them with one.
    static Settings load(std::filesystem::path const& file, std::vector<std::string>& messages);

    bool fullscreen() const;
    int music_volume() const;
    int effects_volume() const;
    // Every key binding: the game's defaults, with the buttons the file names
    // bound to its keys alone.
    Input::KeyBinds const& key_binds() const;

    void set_fullscreen(bool on);

    // The file as it is to be written.
    std::string text() const;
    // Writes text() to `file` through a temporary file that is then renamed,
    // so the file is always whole; it keeps the old file's permissions, and a
    // link keeps leading to the file it led to, which is the one rewritten. A
    // file that was there but could not be read is never replaced. Returns an
    // error line, empty on success.
    std::string save(std::filesystem::path const& file) const;

    // The button of a settings name ("up", "fullscreen") and back.
    static std::vector<std::pair<std::string, Input::Button>> const& button_names();

private:
    void read(std::string const& text, std::string const& file_name,
              std::vector<std::string>& messages);
    std::string read_entry(std::string const& section, std::string const& key,
                           std::string const& value);
    void set_line(std::string const& section, std::string const& key, std::string const& value);

    std::vector<std::string> lines;
    // Line index of each known entry, by "section.key".
    std::map<std::string, std::size_t> entries;
    bool fullscreen_on = false;
    int music = kMaxVolume;
    int effects = kMaxVolume;
    Input::KeyBinds keys;
    // Loaded from a file that exists but was not read: saving would lose it.
    bool unread = false;
};
