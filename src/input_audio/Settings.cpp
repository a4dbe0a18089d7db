#include "input_audio/Settings.h"

#include "engine/FileMessages.h"
#include "engine/Graphics.h"
#include "engine/RegularFile.h"
#include "engine/UnsignedNumber.h"
#include "engine/WholeFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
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

// Where a line's comment begins: a # or ; that starts the line or follows
// whitespace, as in "a = Z, Space  # jump"; npos when there is none. A key
// named # or ; is written straight after a comma: "x = C,#".
std::size_t comment_start(std::string const& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((line[i] == '#' || line[i] == ';') &&
            (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return i;
    }
    return std::string::npos;
}

// A line as it is read: without its comment and the whitespace around.
std::string content_of(std::string const& line) {
    return trim(line.substr(0, comment_start(line)));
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

// Bindings in code order, so that what is written or said never depends on
// the hash map's order.
std::map<int, Input::Button> sorted(std::unordered_map<int, Input::Button> const& binds) {
    return {binds.begin(), binds.end()};
}

// What a binding section binds: [keys] binds keys by SDL key name, [pad]
// controller buttons by SDL button name.
struct Kind {
    char const* section;
    // What one of its codes is called in a message: "key", "button".
    char const* noun;
    // The code of a name; -1 for a name SDL does not know.
    int (*code_of)(std::string const& name);
    std::string (*name_of)(int code);
    std::map<int, Input::Button> defaults;
};

Kind const& kind_of(std::size_t device) {
    static Kind const keys{"keys", "key",
                           [](std::string const& name) {
                               SDL_Scancode const code = SDL_GetScancodeFromName(name.c_str());
                               return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
                           },
                           [](int code) -> std::string {
                               return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
                           },
                           sorted(default_keys())};
    static Kind const pad{
        "pad", "button",
        [](std::string const& name) {
            return static_cast<int>(SDL_GameControllerGetButtonFromString(name.c_str()));
        },
        [](int code) -> std::string {
            char const* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
            return name != nullptr ? name : "?";
        },
        sorted(Input::kDefaultPadBinds)};
    return device == 0 ? keys : pad;
}

// The binding section called `section`, or npos when it is none.
std::size_t device_of(std::string const& section) {
    for (std::size_t device = 0; device < 2; ++device) {
        if (section == kind_of(device).section) return device;
    }
    return std::string::npos;
}

// The codes of `button` in `binds`, in code order, by SDL name.
std::string code_names(Kind const& kind, std::map<int, Input::Button> const& binds,
                       Input::Button button) {
    std::string names;
    for (auto const& [code, bound] : binds) {
        if (bound != button) continue;
        if (!names.empty()) names += ", ";
        names += kind.name_of(code);
    }
    return names;
}

// A [keys] entry is an index: into Settings::button_names() for a button's,
// one past its end for quit.
std::size_t quit_entry() { return Settings::button_names().size(); }

bool is_quit(std::size_t entry) { return entry == quit_entry(); }

std::string entry_name(std::size_t entry) {
    return is_quit(entry) ? Settings::kQuitEntry : Settings::button_names()[entry].first;
}

// The entry of a name in [keys], or npos when there is none.
std::size_t entry_of(std::string const& name) {
    auto const& entries = Settings::button_names();
    auto const found = std::find_if(entries.begin(), entries.end(),
                                    [&](auto const& entry) { return entry.first == name; });
    if (found != entries.end()) return static_cast<std::size_t>(found - entries.begin());
    return name == Settings::kQuitEntry ? quit_entry() : std::string::npos;
}

std::size_t entry_of(Input::Button button) {
    auto const& entries = Settings::button_names();
    return static_cast<std::size_t>(
        std::find_if(entries.begin(), entries.end(),
                     [&](auto const& entry) { return entry.second == button; }) -
        entries.begin());
}

std::string unknown_entry(std::string const& section, std::string const& key) {
    std::string line = "unknown setting '" + key + "' " +
                       (section.empty() ? "before any section" : "in [" + section + "]") +
                       "; kept in the file but not used";
    if (device_of(section) != std::string::npos) {
        std::string known;
        for (auto const& entry : Settings::key_entries())
            known += (known.empty() ? "" : ", ") + entry;
        line += std::string(" (the ") + kind_of(device_of(section)).noun + "s are " + known + ")";
    }
    return line;
}

constexpr char const* kUnknown = "unknown";
constexpr char const* kByteOrderMark = "\xEF\xBB\xBF";

std::string default_text() {
    std::string text =
        "# Quelvane settings. A # or ; at the start of a line or after a space\n"
        "# starts a comment; the game keeps comments, and any entry it does not\n"
        "# know, when it rewrites this file.\n"
        "\n"
        "[display]\n"
        "# true or false (also yes or no, on or off, 1 or 0); F switches it while\n"
        "# playing and the game remembers it here.\n"
        "fullscreen = false\n"
        "\n"
        "[audio]\n"
        "# 0 (silent) to 100 (full).\n"
        "music_volume = 100\n"
        "effects_volume = 100\n"
        "\n"
        "[keys]\n"
        "# SDL key names, several separated by commas.\n";
    Kind const& keys = kind_of(0);
    for (auto const& [name, button] : Settings::button_names()) {
        text += name + " = " + code_names(keys, keys.defaults, button) + "\n";
    }
    text += "# A key for quit ends the game, as closing the window does.\n";
    text += std::string(Settings::kQuitEntry) + " =\n";
    text +=
        "\n"
        "[pad]\n"
        "# SDL controller button names, several separated by commas, by place:\n"
        "# a is the bottom face button, b the right, x the left and y the top one;\n"
        "# back, start, guide, dpup, dpdown, dpleft, dpright, leftshoulder,\n"
        "# rightshoulder, leftstick, rightstick, misc1, paddle1 to paddle4, touchpad.\n";
    Kind const& pad = kind_of(1);
    std::string unbound;
    for (auto const& [name, button] : Settings::button_names()) {
        std::string const names = code_names(pad, pad.defaults, button);
        if (names.empty()) {
            unbound += name + " =\n";
        } else {
            text += name + " = " + names + "\n";
        }
    }
    text += "# No button by default:\n";
    return text + unbound + Settings::kQuitEntry + " =\n";
}

// A window size as "WIDTHxHEIGHT", such as "1024x896"; a problem with it,
// or an empty string.
std::string read_window_size(std::string const& value, SDL_Point& size) {
    // SDL makes no window wider or higher than this.
    constexpr std::uint64_t kLargest = 16384;
    std::size_t const times = value.find('x');
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (times == std::string::npos ||
        !parse_unsigned(value.substr(0, times), 1, kLargest, width).empty() ||
        !parse_unsigned(value.substr(times + 1), 1, kLargest, height).empty())
        return "window_size must be a width and a height such as 1024x896, not '" + value + "'";
    // The window never gets smaller than the picture.
    if (width < Graphics::kViewWidth || height < Graphics::kViewHeight)
        return "window_size must be at least " + std::to_string(Graphics::kViewWidth) + "x" +
               std::to_string(Graphics::kViewHeight) + ", not '" + value + "'";
    size = {static_cast<int>(width), static_cast<int>(height)};
    return {};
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

// The file `path` leads to: symbolic links followed one at a time, so that a
// link to a file not made yet still names where it goes.
std::filesystem::path link_target(std::filesystem::path path, std::error_code& error) {
    // Linux gives up after 40 links too (ELOOP).
    constexpr int kMostLinks = 40;
    for (int links = 0; links < kMostLinks; ++links) {
        std::filesystem::file_status const status = std::filesystem::symlink_status(path, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            error.clear();
            return path;
        }
        if (error || !std::filesystem::is_symlink(status)) return path;
        std::filesystem::path const next = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return path;
}

}  // namespace

std::vector<std::string> Settings::key_entries() {
    std::vector<std::string> names;
    for (auto const& entry : button_names()) names.push_back(entry.first);
    names.emplace_back(kQuitEntry);
    return names;
}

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
        {"help", Input::Button::Help},
    };
    return names;
}

Settings::Settings() {
    std::vector<std::string> ignored;
    read(default_text(), "", ignored, 0);
}

Settings::Settings(std::string const& text, std::string const& file_name,
                   std::vector<std::string>& messages, std::size_t most_messages) {
    read(text, file_name, messages, most_messages);
}

Settings Settings::load(std::filesystem::path const& file, std::vector<std::string>& messages) {
    RegularFile const read = RegularFile::read(file.string(), kMaxFileSize);
    if (!read.ok()) {
        Settings defaults;
        if (!read.missing()) {
            messages.push_back(FileMessages::printable(
                file.string() + ": cannot be read: " + read.error() + "; using the defaults"));
            defaults.unread = true;
        }
        return defaults;
    }
    return Settings(read.bytes(), file.string(), messages, FileMessages::kShown);
}

void Settings::read(std::string const& text, std::string const& file_name,
                    std::vector<std::string>& messages, std::size_t most_messages) {
    // What the file does that the player may not expect, said in line order.
    FileMessages notes(file_name, most_messages);
    auto const report = [&](std::size_t line, std::string const& what) { notes.add(line, what); };
    for (std::size_t device = 0; device < kDevices; ++device) {
        for (auto const& [code, button] : kind_of(device).defaults)
            bindings[device][code] = Binding{entry_of(button), 0};
    }
    // A byte order mark is the editor's, not the first section's: kept, but not read.
    bom = text.rfind(kByteOrderMark, 0) == 0;
    std::istringstream in(bom ? text.substr(std::strlen(kByteOrderMark)) : text);
    std::string line;
    std::string section;
    std::array<KeyLines, kDevices> key_lines;
    while (std::getline(in, line)) {
        lines.push_back(line);
        read_line(line, lines.size(), section, key_lines, report);
    }
    for (std::size_t device = 0; device < kDevices; ++device) {
        // A default key taken from a button that the file never binds is
        // news; from one it binds itself, it is not.
        for (auto const& [entry, takes] : key_lines[device].default_takes) {
            if (key_lines[device].rebound.count(entry) > 0) continue;
            for (auto const& [line, what] : takes) report(line, what);
        }
        keep_every_button_bound(device, key_lines[device].taken_by, report);
    }
    for (auto& message : notes.lines()) messages.push_back(std::move(message));
    for (auto const& [code, binding] : bindings[kKeys]) {
        if (is_quit(binding.entry)) {
            quitting.push_back(static_cast<SDL_Scancode>(code));
        } else {
            keys[code] = button_names()[binding.entry].second;
        }
    }
    for (auto const& [code, binding] : bindings[kPad]) {
        if (is_quit(binding.entry)) {
            quitting_pad.push_back(static_cast<SDL_GameControllerButton>(code));
        } else {
            pad[code] = button_names()[binding.entry].second;
        }
    }
}

// Reads line `number` of the file, in `section`, which a section line changes.
void Settings::read_line(std::string const& line, std::size_t number, std::string& section,
                         std::array<KeyLines, kDevices>& key_lines, Report const& report) {
    if (line.find('\0') != std::string::npos) {
        report(number, "holds a NUL byte; the line is ignored");
        return;
    }
    std::string const content = content_of(line);
    if (content.empty()) return;
    if (content.front() == '[') {
        if (content.back() == ']') {
            section = lower(trim(content.substr(1, content.size() - 2)));
        } else {
            report(number, "a section name must end with ']'; the line is ignored");
        }
        return;
    }
    std::size_t const equals = content.find('=');
    if (equals == std::string::npos) {
        report(number, "expected 'name = value'; the line is ignored");
        return;
    }
    std::string const key = lower(trim(content.substr(0, equals)));
    std::string const value = trim(content.substr(equals + 1));
    std::vector<std::string> problems;
    std::size_t const device = device_of(section);
    if (device != std::string::npos && entry_of(key) != std::string::npos) {
        problems = read_keys(device, entry_of(key), value, number, key_lines[device]);
    } else {
        std::string const problem = read_entry(section, key, value);
        if (problem == kUnknown) {
            report(number, unknown_entry(section, key));
            return;
        }
        if (!problem.empty()) problems.push_back(problem + "; using the default");
    }
    entries[section + "." + key] = number - 1;
    for (auto const& problem : problems) report(number, problem);
}

// Applies one entry outside [keys]; returns a problem with its value,
// kUnknown for an entry the game does not know, or an empty string.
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
    if (section == "display" && key == "window_size") return read_window_size(value, window);
    if (section == "audio" && (key == "music_volume" || key == "effects_volume")) {
        if (!read_volume(value, key == "music_volume" ? music : effects))
            return key + " must be a whole number from 0 to 100, not '" + value + "'";
        return {};
    }
    return kUnknown;
}

namespace {

// Whether `entry` has a code of `kind` by default; only one that has none
// may be left without one.
bool has_default(Kind const& kind, std::size_t entry) {
    return std::any_of(kind.defaults.begin(), kind.defaults.end(),
                       [&](auto const& bind) { return entry_of(bind.second) == entry; });
}

}  // namespace

// Binds the codes of `value` to entry `entry` in place of its codes so far;
// the later line wins a code that an earlier line or a default gave another
// entry. Returns what the line does that the player may not expect.
std::vector<std::string> Settings::read_keys(std::size_t device, std::size_t entry,
                                             std::string const& value, std::size_t line,
                                             KeyLines& key_lines) {
    Kind const& kind = kind_of(device);
    std::map<int, Binding>& bound = bindings[device];
    std::string const name = entry_name(entry);
    std::vector<int> codes;
    std::string unknown;
    std::istringstream list(value);
    std::string piece;
    while (std::getline(list, piece, ',')) {
        std::string const code_name = trim(piece);
        if (code_name.empty()) continue;
        int const code = kind.code_of(code_name);
        if (code < 0) {
            unknown += (unknown.empty() ? "'" : ", '") + code_name + "'";
        } else if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
    std::string const noun = kind.noun;
    std::vector<std::string> problems;
    if (!unknown.empty()) {
        problems.push_back(
            "no " + noun + " is called " + unknown +
            (codes.empty() ? "; the line is ignored" : "; the other " + noun + "s are used"));
    }
    bool const may_be_bare = !has_default(kind, entry);
    if (codes.empty()) {
        // Only an entry with no default may be left without a code, and only
        // by saying so.
        if (unknown.empty() && !may_be_bare)
            problems.push_back(name + " needs at least one " + noun + "; the line is ignored");
        if (!unknown.empty() || !may_be_bare) return problems;
    }
    for (auto it = bound.begin(); it != bound.end();) {
        it = it->second.entry == entry ? bound.erase(it) : std::next(it);
    }
    key_lines.rebound.insert(entry);
    for (int const code : codes) {
        auto const held = bound.find(code);
        if (held != bound.end()) {
            std::string const code_name = kind.name_of(code);
            std::size_t const other = held->second.entry;
            std::string const other_name = entry_name(other);
            if (held->second.line > 0) {
                problems.push_back(code_name + " is bound to both " + other_name + " (line " +
                                   std::to_string(held->second.line) + ") and " + name +
                                   "; the later line wins");
            } else {
                key_lines.default_takes[other].emplace_back(
                    line, code_name + " is " + other_name + "'s by default; " + name + " takes it");
            }
            key_lines.taken_by[other] = line;
        }
        bound[code] = Binding{entry, line};
    }
    return problems;
}

// A button whose codes later lines took all away gets back those of its
// defaults that nothing else holds; it stays without one, and says so, only
// when the file gave every one of them to other entries.
void Settings::keep_every_button_bound(std::size_t device,
                                       std::map<std::size_t, std::size_t> const& taken_by,
                                       Report const& report) {
    Kind const& kind = kind_of(device);
    std::map<int, Binding>& bound = bindings[device];
    for (auto const& taken : taken_by) {
        std::size_t const entry = taken.first;
        std::size_t const line = taken.second;
        if (!has_default(kind, entry)) continue;
        bool const kept = std::any_of(bound.begin(), bound.end(),
                                      [&](auto const& held) { return held.second.entry == entry; });
        if (kept) continue;
        std::string const name = entry_name(entry);
        std::string restored;
        for (auto const& [code, button] : kind.defaults) {
            if (entry_of(button) != entry || bound.count(code) > 0) continue;
            bound[code] = Binding{entry, 0};
            restored += (restored.empty() ? "" : ", ") + kind.name_of(code);
        }
        std::string const noun = kind.noun;
        report(line, restored.empty()
                         ? name + " has no " + noun + " left; give it one in [" + kind.section + "]"
                         : name + " has no " + noun + " left; it keeps its default " + restored);
    }
}

bool Settings::fullscreen() const { return fullscreen_on; }

SDL_Point Settings::window_size() const { return window; }

int Settings::music_volume() const { return music; }

int Settings::effects_volume() const { return effects; }

Input::KeyBinds const& Settings::key_binds() const { return keys; }

std::vector<SDL_Scancode> const& Settings::quit_keys() const { return quitting; }

Input::PadBinds const& Settings::pad_binds() const { return pad; }

std::vector<SDL_GameControllerButton> const& Settings::quit_pad_buttons() const {
    return quitting_pad;
}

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
    std::string line = key + " = " + value;
    auto const known = entries.find(section + "." + key);
    if (known != entries.end()) {
        // The line's comment stays, in its column while the value leaves room.
        std::string const& old = lines[known->second];
        std::size_t const comment = comment_start(old);
        if (comment != std::string::npos) {
            line += line.size() < comment ? std::string(comment - line.size(), ' ') : " ";
            line += old.substr(comment);
        }
        lines[known->second] = line;
        return;
    }
    // A new entry goes at the end of its section, or in a new section at the end.
    std::string current;
    std::size_t end_of_section = lines.size();
    bool in_section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string const content = content_of(lines[i]);
        if (!content.empty() && content.front() == '[' && content.back() == ']') {
            current = lower(trim(content.substr(1, content.size() - 2)));
            if (in_section) break;
            in_section = current == section;
        }
        if (in_section && !content.empty()) end_of_section = i + 1;
    }
    if (!in_section) {
        if (!lines.empty() && !trim(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + section + "]");
        end_of_section = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end_of_section), line);
    for (auto& entry : entries) {
        if (entry.second >= end_of_section) ++entry.second;
    }
    entries[section + "." + key] = end_of_section;
}

std::string Settings::text() const {
    std::string out = bom ? kByteOrderMark : "";
    for (auto const& line : lines) out += line + "\n";
    return out;
}

std::string Settings::save(std::filesystem::path const& file) const {
    auto const failure = [&](std::string const& what) {
        return "Cannot save settings to " + file.string() + ": " + what;
    };
    if (unread) return failure("it could not be read, so it is left as it is");
    std::string const bytes = text();
    // A file the next start would refuse to read is never written.
    if (bytes.size() > kMaxFileSize) {
        return failure("it would be " + std::to_string(bytes.size()) +
                       " bytes, over the limit of " + std::to_string(kMaxFileSize) +
                       " the game reads, so it is left as it is");
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return failure(error.message());
    // A link stays a link: the file it leads to is replaced, beside itself.
    std::filesystem::path const target = link_target(file, error);
    if (error) return failure(error.message());
    // The new file takes the old one's permissions, or the usual ones for a
    // new file under the umask.
    std::optional<mode_t> mode;
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return failure("not a regular file");
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failure(std::strerror(errno));
    }
    std::string const error_line = WholeFile::write(target.string(), bytes, mode);
    if (!error_line.empty()) return failure(error_line);
    return {};
}
