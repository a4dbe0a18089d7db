#pragma once

#include "input_audio/Input.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

// The player's settings as an INI file: full-screen mode, volumes, the keys
// ([keys]) and controller buttons ([pad]) of each logical button and those
// that quit. A # or ; at the start of a line or after whitespace starts a
// comment. Reading never fails: a bad line, an unknown entry and a key taken
// from another button each give one message naming the line (from a file, the
// first few and a count of the rest), and the rest of the file still counts.
// Rewriting keeps every other line, comments and unknown entries included, as
// it was, and a rewritten line its comment.
class Settings {
public:
    static constexpr int kMaxVolume = 100;
    // The largest settings file read (bytes): the game writes under 1 KB, so
    // a thousand times that holds any file a player writes by hand, and a
    // link to an endless file costs no more.
    static constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;

    // Defaults, laid out as the file the game writes when there is none.
    Settings();
    // Reads `text`; messages name `file_name` and the line, the first
    // `most_messages` of them and then a count of the rest.
    Settings(std::string const& text, std::string const& file_name,
             std::vector<std::string>& messages,
             std::size_t most_messages = std::numeric_limits<std::size_t>::max());
    // Reads `file`, with FileMessages::kShown messages at most; a missing file
    // gives the defaults without a message, and one that is no regular file
    // or too large gives them with one.
    static Settings load(std::filesystem::path const& file, std::vector<std::string>& messages);

    bool fullscreen() const;
    // The window's inside as the player last left it, in px; 0 x 0 when the
    // file does not say.
    SDL_Point window_size() const;
    int music_volume() const;
    int effects_volume() const;
    // Every key binding of a button: the game's defaults, with the buttons the
    // file names bound to its keys alone. A key the file names twice goes to
    // the later line; a button left with no key keeps its free default keys.
    Input::KeyBinds const& key_binds() const;
    // The keys that end the game as closing the window does; none by default.
    std::vector<SDL_Scancode> const& quit_keys() const;
    // Every controller button binding, by the same rules from [pad].
    Input::PadBinds const& pad_binds() const;
    // The controller buttons that end the game; none by default.
    std::vector<SDL_GameControllerButton> const& quit_pad_buttons() const;

    void set_fullscreen(bool on);
    void set_window_size(SDL_Point size);

    // The file as it is to be written.
    std::string text() const;
    // Writes text() to `file` through a temporary file that is then renamed,
    // so the file is always whole; it keeps the old file's permissions, and a
    // link keeps leading to the file it led to, which is the one rewritten. A
    // file that was there but could not be read is never replaced, nor is a
    // file written that would be over kMaxFileSize. Returns an error line,
    // empty on success.
    std::string save(std::filesystem::path const& file) const;

    // The button of a settings name ("up", "fullscreen") and back.
    static std::vector<std::pair<std::string, Input::Button>> const& button_names();
    // The [keys] and [pad] entry whose keys or buttons end the game: no button.
    static constexpr char const* kQuitEntry = "quit";
    // Every [keys] and [pad] entry by name: the buttons', then kQuitEntry.
    static std::vector<std::string> key_entries();

private:
    void read(std::string const& text, std::string const& file_name,
              std::vector<std::string>& messages, std::size_t most_messages);
    std::string read_entry(std::string const& section, std::string const& key,
                           std::string const& value);
    // The binding sections, as indices: [keys] and [pad].
    static constexpr std::size_t kKeys = 0;
    static constexpr std::size_t kPad = 1;
    static constexpr std::size_t kDevices = 2;
    // What the lines of a binding section read so far did, by entry (as in
    // Binding).
    struct KeyLines {
        // The line that last took a key from the entry.
        std::map<std::size_t, std::size_t> taken_by;
        // The lines that took one of the entry's default keys, and what to say.
        std::map<std::size_t, std::vector<std::pair<std::size_t, std::string>>> default_takes;
        // Entries that a line bound to keys of its own.
        std::set<std::size_t> rebound;
    };

    // Says something about a line of the file: its number and what.
    using Report = std::function<void(std::size_t, std::string const&)>;

    void read_line(std::string const& line, std::size_t number, std::string& section,
                   std::array<KeyLines, kDevices>& key_lines, Report const& report);
    std::vector<std::string> read_keys(std::size_t device, std::size_t entry,
                                       std::string const& value, std::size_t line,
                                       KeyLines& key_lines);
    void keep_every_button_bound(std::size_t device,
                                 std::map<std::size_t, std::size_t> const& taken_by,
                                 Report const& report);
    void set_line(std::string const& section, std::string const& key, std::string const& value);

    std::vector<std::string> lines;
    // Line index of each known entry, by "section.key".
    std::map<std::string, std::size_t> entries;
    bool fullscreen_on = false;
    SDL_Point window{0, 0};
    int music = kMaxVolume;
    int effects = kMaxVolume;
    // Who holds a key or a controller button: its entry (an index into
    // button_names(), or one past its end for quit), and the line that bound
    // it (0 for the game's default).
    struct Binding {
        std::size_t entry;
        std::size_t line;
    };
    // By binding section, then key or button code.
    std::array<std::map<int, Binding>, kDevices> bindings;
    Input::KeyBinds keys;
    std::vector<SDL_Scancode> quitting;
    Input::PadBinds pad;
    std::vector<SDL_GameControllerButton> quitting_pad;
    // The file began with a UTF-8 byte order mark, which a rewrite keeps.
    bool bom = false;
    // Loaded from a file that exists but was not read: saving would lose it.
    bool unread = false;
};
