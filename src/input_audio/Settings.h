#pragma once

#include "input_audio/Input.h"

#include <SDL.h>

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

    // Defaults, laid out as the file the game writes when there is none.
    Settings();
    // Reads `text`; messages name `file_name` and the line.
    Settings(std::string const& text, std::string const& file_name,
             std::vector<std::string>& messages);
    // Reads `file`; a missing file gives the defaults without a message.
    static Settings load(std::filesystem::path const& file, std::vector<std::string>& messages);

    bool fullscreen() const;
    // The window's inside as the player last left it, in px; 0 x 0 when the
    // file does not say.
    SDL_Point window_size() const;
    int music_volume() const;
    int effects_volume() const;
    // Every key binding: the game's defaults, with the buttons the file names
    // bound to its keys alone.
    Input::KeyBinds const& key_binds() const;

    void set_fullscreen(bool on);
    void set_window_size(SDL_Point size);

    // The file as it is to be written.
    std::string text() const;
    // Writes text() to `file` through a temporary file that is then renamed,
    // so the file is always whole. Returns an error line, empty on success.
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
    SDL_Point window{0, 0};
    int music = kMaxVolume;
    int effects = kMaxVolume;
    Input::KeyBinds keys;
};
