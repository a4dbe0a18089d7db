/*
 * Parses INI text line by line into typed values and keeps the raw lines, so the same text can be
 * written back with single entries changed. Reading starts from the default keys, follows the
 * section headers and hands entries to read_entry, which applies a value only once it has parsed
 * in full. The entries map ties a known "section.key" to its index in lines; the setters change
 * the typed value and that line together. Their changes stay in memory until save() writes text()
 * out.
 */
#include "input_audio/Settings.h"

#include "engine/UnsignedNumber.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// A carriage return counts as blank, so lines with CRLF endings read like the others. Text made of
// blanks alone gives an empty string.
std::string trim(std::string const& text) {
    std::size_t const first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    std::size_t const last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, so a byte above 127 has to pass through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The game's key bindings: the input defaults and F12 for screenshots.
Input::KeyBinds default_keys() {
    Input::KeyBinds keys = Input::kDefaultKeyBinds;
    keys[SDL_SCANCODE_F12] = Input::Button::Screenshot;
    return keys;
}

// The keys of `button`, in scancode order, by SDL name.
std::string key_names(Input::KeyBinds const& keys, Input::Button button) {
    std::vector<int> codes;
    for (auto const& [code, bound] : keys) {
        if (bound == button) codes.push_back(code);
    }
    // The map has no fixed order; without sorting, the generated text could list a button's keys
    // differently from run to run.
    std::sort(codes.begin(), codes.end());
    std::string names;
    for (int const code : codes) {
        if (!names.empty()) names += ", ";
        names += SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    }
    return names;
}

// The key lines are built from default_keys(), so they agree with the bindings that read() starts
// from. There is no window_size line: the size stays 0 x 0 until set_window_size() inserts one.
std::string default_text() {
    std::string text =
        "# Quelvane settings. Lines starting with # are comments; the game keeps\n"
        "# them, and any entry it does not know, when it rewrites this file.\n"
        "\n"
        "[display]\n"
        "# true or false; F switches it while playing and the game remembers it here.\n"
        "fullscreen = false\n"
        "\n"
        "[audio]\n"
        "# 0 (silent) to 100 (full).\n"
        "music_volume = 100\n"
        "effects_volume = 100\n"
        "\n"
        "[keys]\n"
        "# SDL key names, several separated by commas.\n";
    Input::KeyBinds const keys = default_keys();
    for (auto const& [name, button] : Settings::button_names()) {
        text += name + " = " + key_names(keys, button) + "\n";
    }
    return text;
}

// A window size as "WIDTHxHEIGHT", such as "1024x896".
bool read_window_size(std::string const& value, SDL_Point& size) {
    // SDL makes no window wider or higher than this.
    constexpr std::uint64_t kLargest = 16384;
    // "1024x896" splits at index 4 into "1024" and "896". The value arrives with its case kept, so
    // a capital X does not separate.
    std::size_t const times = value.find('x');
    if (times == std::string::npos) return false;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (!parse_unsigned(value.substr(0, times), 1, kLargest, width).empty() ||
        !parse_unsigned(value.substr(times + 1), 1, kLargest, height).empty())
        return false;
    // Assigned only after both halves parsed, so a bad value leaves the caller's size alone.
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// Takes one to three digits with no sign, up to kMaxVolume: "007" gives 7, while "101" is refused
// and leaves volume unchanged.
bool read_volume(std::string const& value, int& volume) {
    if (value.empty() || value.size() > 3) return false;
    if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Cannot throw: the checks above leave one to three digits, which fit an int.
    int const number = std::stoi(value);
    if (number > Settings::kMaxVolume) return false;
    volume = number;
    return true;
}

}  // namespace

// Names are lowercase because read_entry compares them with a lowered key, and their order is the
// order of the lines in the default file. ReplayFormat::known_buttons() is built from this list
// too, so dropping a name makes the replay reader refuse frames that use its button.
std::vector<std::pair<std::string, Input::Button>> const& Settings::button_names() {
    static std::vector<std::pair<std::string, Input::Button>> const names = {
        {"up", Input::Button::Up},
        {"down", Input::Button::Down},
        {"left", Input::Button::Left},
        {"right", Input::Button::Right},
        {"start", Input::Button::Start},
        {"select", Input::Button::Select},
        {"a", Input::Button::A},
        {"b", Input::Button::B},
        {"x", Input::Button::X},
        {"y", Input::Button::Y},
        {"l", Input::Button::L},
        {"r", Input::Button::R},
        {"fullscreen", Input::Button::Fullscreen},
        {"screenshot", Input::Button::Screenshot},
    };
    return names;
}

Settings::Settings() {
    // The defaults go through the parser as well, which fills lines and entries, so a setter can
    // edit the default text in place.
    std::vector<std::string> ignored;
    read(default_text(), "", ignored);
}

Settings::Settings(std::string const& text, std::string const& file_name,
                   std::vector<std::string>& messages) {
    read(text, file_name, messages);
}

Settings Settings::load(std::filesystem::path const& file, std::vector<std::string>& messages) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // Only a file that exists but does not open gives a message. The error_code overload keeps
        // exists() from throwing.
        if (std::filesystem::exists(file, error))
            messages.push_back(file.string() + ": cannot be read: " + std::strerror(errno));
        return Settings();
    }
    std::stringstream text;
    text << in.rdbuf();
    return Settings(text.str(), file.string(), messages);
}

void Settings::read(std::string const& text, std::string const& file_name,
                    std::vector<std::string>& messages) {
    // Key entries replace these bindings button by button, in file order; buttons without an entry
    // start from the defaults.
    keys = default_keys();
    std::istringstream in(text);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // Stored before any parsing, so comments, bad lines and unknown entries survive a rewrite.
        // From here on lines.size() is also this line's number counted from 1, as the messages use
        // it.
        lines.push_back(line);
        std::string const content = trim(line);
        std::string problem;
        if (content.empty() || content[0] == '#' || content[0] == ';') continue;
        if (content.front() == '[') {
            // A header without its closing bracket leaves section as it was, so the entries below
            // it still belong to the previous section.
            if (content.back() == ']') {
                section = lower(trim(content.substr(1, content.size() - 2)));
                continue;
            }
            problem = "a section name must end with ']'";
        } else if (content.find('=') == std::string::npos) {
            problem = "expected 'name = value'";
        } else {
            // The first '=' divides the line; later ones stay part of the value.
            std::size_t const equals = content.find('=');
            std::string const key = lower(trim(content.substr(0, equals)));
            problem = read_entry(section, key, trim(content.substr(equals + 1)));
            // A known entry is indexed even when its value is bad, so a setter later overwrites
            // that line instead of adding a second one. Of duplicate entries the last is indexed.
            // An entry on the sixth line gets index 5.
            if (problem.empty() || problem != "unknown") {
                entries[section + "." + key] = lines.size() - 1;
            }
            // Unknown entries are kept without a message.
            if (problem == "unknown") problem.clear();
        }
        if (!problem.empty()) {
            messages.push_back(file_name + ":" + std::to_string(lines.size()) + ": " + problem +
                               "; using the default");
        }
    }
}

// Applies one entry; returns a problem with its value, "unknown" for an entry
// the game does not know, or an empty string.
std::string Settings::read_entry(std::string const& section, std::string const& key,
                                 std::string const& value) {
    if (section == "display" && key == "fullscreen") {
        std::string const word = lower(value);
        if (word == "true" || word == "on" || word == "yes" || word == "1") {
            fullscreen_on = true;
        } else if (word == "false" || word == "off" || word == "no" || word == "0") {
            fullscreen_on = false;
        } else {
            return "fullscreen must be true or false, not '" + value + "'";
        }
        return {};
    }
    if (section == "display" && key == "window_size") {
        if (!read_window_size(value, window))
            return "window_size must be a width and a height such as 1024x896, not '" + value + "'";
        return {};
    }
    if (section == "audio" && (key == "music_volume" || key == "effects_volume")) {
        // The conditional yields the member itself, so read_volume writes straight into music or
        // effects, and only on success.
        if (!read_volume(value, key == "music_volume" ? music : effects))
            return key + " must be a whole number from 0 to 100, not '" + value + "'";
        return {};
    }
    if (section != "keys") return "unknown";
    auto const named = std::find_if(button_names().begin(), button_names().end(),
                                    [&](auto const& entry) { return entry.first == key; });
    if (named == button_names().end()) return "unknown";
    std::vector<SDL_Scancode> codes;
    std::istringstream list(value);
    std::string name;
    // All names are looked up before keys is touched, so one misspelt name leaves the bindings as
    // they were. An empty name between two commas is refused, while a trailing comma adds nothing.
    while (std::getline(list, name, ',')) {
        SDL_Scancode const code = SDL_GetScancodeFromName(trim(name).c_str());
        if (code == SDL_SCANCODE_UNKNOWN) return "no key is called '" + trim(name) + "'";
        codes.push_back(code);
    }
    if (codes.empty()) return key + " needs at least one key";
    // The button's old keys go first, so it ends up with the listed ones alone. The assignment
    // below also takes a key from whichever button had it: if up and then down both list W, W
    // belongs to down.
    for (auto it = keys.begin(); it != keys.end();) {
        it = it->second == named->second ? keys.erase(it) : std::next(it);
    }
    for (SDL_Scancode const code : codes) keys[code] = named->second;
    return {};
}

bool Settings::fullscreen() const { return fullscreen_on; }

SDL_Point Settings::window_size() const { return window; }

int Settings::music_volume() const { return music; }

int Settings::effects_volume() const { return effects; }

Input::KeyBinds const& Settings::key_binds() const { return keys; }

void Settings::set_fullscreen(bool on) {
    fullscreen_on = on;
    set_line("display", "fullscreen", on ? "true" : "false");
}

void Settings::set_window_size(SDL_Point size) {
    window = size;
    set_line("display", "window_size", std::to_string(size.x) + "x" + std::to_string(size.y));
}

void Settings::set_line(std::string const& section, std::string const& key,
                        std::string const& value) {
    // The whole line is rebuilt, so the old spacing around an existing entry is not kept.
    std::string const line = key + " = " + value;
    auto const known = entries.find(section + "." + key);
    if (known != entries.end()) {
        lines[known->second] = line;
        return;
    }
    // A new entry goes at the end of its section, or in a new section at the end.
    std::string current;
    std::size_t end_of_section = lines.size();
    bool in_section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string const content = trim(lines[i]);
        if (!content.empty() && content.front() == '[' && content.back() == ']') {
            current = lower(trim(content.substr(1, content.size() - 2)));
            // Stopping at the next header leaves in_section true, which tells the code below that
            // the section was found.
            if (in_section) break;
            in_section = current == section;
        }
        // The header counts as well, so an empty section works. Skipping blank lines keeps the gap
        // before the next section below the new entry.
        if (in_section && !content.empty()) end_of_section = i + 1;
    }
    if (!in_section) {
        // A blank line sets the new section apart, unless the text is empty or already ends with
        // one.
        if (!lines.empty() && !trim(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + section + "]");
        end_of_section = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end_of_section), line);
    // Entries at or below the insertion point moved down by one; stale indexes would make later
    // setters overwrite the wrong lines. In the default text window_size goes in at index 6, after
    // fullscreen at 5, and music_volume moves from 9 to 10. The new entry is added last so that it
    // is not shifted itself.
    for (auto& entry : entries) {
        if (entry.second >= end_of_section) ++entry.second;
    }
    entries[section + "." + key] = end_of_section;
}

std::string Settings::text() const {
    std::string out;
    // A last line that was read without a newline gains one here.
    for (auto const& line : lines) out += line + "\n";
    return out;
}

std::string Settings::save(std::filesystem::path const& file) const {
    auto const failure = [&](std::string const& what) {
        return "Cannot save settings to " + file.string() + ": " + what;
    };
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return failure(error.message());
    // The temporary file sits beside the target because rename cannot cross filesystems. mkstemp
    // replaces the X characters in this string, so it then holds the real name.
    std::string temporary = file.string() + ".XXXXXX";
    int const descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return failure(std::strerror(errno));
    std::string const bytes = text();
    std::size_t written = 0;
    // One write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from what was written. Any other failure leaves written short, and the file is not renamed.
    while (written < bytes.size()) {
        ssize_t const n = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    int const saved_errno = errno;
    // The bytes are flushed to disk before the rename gives them the final name.
    bool const whole = written == bytes.size() && fsync(descriptor) == 0;
    close(descriptor);
    if (!whole || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::string const reason = std::strerror(whole ? errno : saved_errno);
        // The previous settings file is still in place; only the temporary one is removed.
        unlink(temporary.c_str());
        return failure(reason);
    }
    return {};
}
