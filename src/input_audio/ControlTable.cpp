/*
 * Puts the table of what each button does into words for three documents: the --help text, rows of
 * the README and entries of the manual page. Each formatter takes a control from the table and
 * asks keys() and pad() for the names of its default binds, so the three differ in layout but not
 * in wording. Keys come from a freshly made Settings and controller binds from the constants in
 * Input, so nothing a player has rebound shows here. Apart from the table, which is built once, no
 * state is kept between calls.
 */
#include "input_audio/ControlTable.h"

#include "input_audio/Settings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

// The separator goes in only once there is text before it, so no parts give an empty string, which
// the formatters test for.
std::string joined(std::vector<std::string> const& parts) {
    std::string text;
    for (auto const& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// `text` in lines of at most `width` characters, each after `indent`.
std::string wrapped(std::string const& text, std::string const& indent, std::size_t width) {
    // Words are gathered in `line` until the next would pass `width`, counting the indent and the
    // space between. With an indent of 6 and a width of 79, a line holds up to 73 characters. A
    // longer word is not split but gets a line to itself, and empty text still gives one line
    // holding just the indent.
    std::string lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string const word = text.substr(start, end - start);
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            lines += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // For the last word `end` is the size of the text, so `start` passes it and the loop ends.
        start = end + 1;
    }
    return lines + indent + line + "\n";
}

}  // namespace

std::vector<ControlTable::Control> const& ControlTable::controls() {
    using Button = Input::Button;
    // Built on the first call and kept, so the reference returned stays good for later callers.
    // ControlsHelp::rows has its own, shorter wording, so an action added here must be added there
    // too.
    static std::vector<Control> const table = {
        {Button::Left, "Walk left"},
        {Button::Right, "Walk right"},
        {Button::Down, "Duck; move down in the call-ship menu"},
        {Button::Up, "Move up in the call-ship menu"},
        {Button::A,
         "Jump, higher the longer it is held; in mid-air, fire the jetpack; start the "
         "game from the title"},
        {Button::Start, "Start the game; open the call-ship menu and confirm its choice"},
        {Button::Select, "Held while the game starts, start straight on a planet"},
        {Button::Fullscreen, "Switch between full-screen mode and a window"},
        {Button::Screenshot, "Save a screenshot"},
        {Button::Help, "Show the controls as they are bound, over any screen; again, hide them"},
    };
    return table;
}

std::string ControlTable::keys(Input::Button button) {
    std::vector<std::pair<int, std::string>> found;
    // Default-constructed for its binds alone; the settings in use are not consulted.
    Settings const defaults;
    for (auto const& [code, bound] : defaults.key_binds()) {
        if (bound != button) continue;
        std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        // Keys with a word for a name come before letters, as a player reads them.
        found.emplace_back(name.size() > 1 ? 0 : 1, std::move(name));
    }
    // Pairs compare by rank, then by name, so the order does not depend on how the binds are
    // stored: "Left" and "Space" (rank 0) come before "X" and "Z" (rank 1).
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto const& entry : found) names.push_back(entry.second);
    return joined(names);
}

std::string ControlTable::pad(Input::Button button) {
    std::vector<std::string> names;
    // Copied into an ordered map so that the names come out by SDL button number, the same on
    // every run.
    std::map<int, Input::Button> const sorted(Input::kDefaultPadBinds.begin(),
                                              Input::kDefaultPadBinds.end());
    for (auto const& [code, bound] : sorted) {
        if (bound != button) continue;
        auto const pad_button = static_cast<SDL_GameControllerButton>(code);
        names.push_back(pad_button_name(pad_button) + " (" +
                        SDL_GameControllerGetStringForButton(pad_button) + ")");
    }
    bool left_stick = false;
    bool right_stick = false;
    for (auto const& [axis, buttons] : Input::kDefaultAxisBinds) {
        // An axis has a button for each of its two directions; either one is enough to name the
        // stick.
        if (buttons.first != button && buttons.second != button) continue;
        // Whatever is not a left axis counts as the right stick, so this relies on the default
        // axis binds naming sticks and no triggers.
        bool const left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
        (left ? left_stick : right_stick) = true;
    }
    if (left_stick && right_stick) {
        names.emplace_back("either stick");
    } else if (left_stick || right_stick) {
        names.emplace_back(left_stick ? "left stick" : "right stick");
    }
    return joined(names);
}

// ControlsHelp::pad_button_name takes its D-pad names from here, so a change to those words shows
// in the game's own list as well.
std::string ControlTable::pad_button_name(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "bottom face button";
    case SDL_CONTROLLER_BUTTON_B:
        return "right face button";
    case SDL_CONTROLLER_BUTTON_X:
        return "left face button";
    case SDL_CONTROLLER_BUTTON_Y:
        return "top face button";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return "Guide";
    case SDL_CONTROLLER_BUTTON_START:
        return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "left stick press";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "right stick press";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "left shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "right shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "D-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "D-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "D-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "D-pad right";
    default: {
        // SDL gives null for a value outside its buttons, and a std::string must not be built from
        // null.
        char const* name = SDL_GameControllerGetStringForButton(button);
        return name != nullptr ? name : "unknown button";
    }
    }
}

std::string ControlTable::help_text() {
    std::string text = "Controls by default (keys; controller buttons):\n";
    for (auto const& control : controls()) {
        std::string action = control.action;
        // The action follows the keys as a continuation here, so its capital goes; the table
        // itself keeps it for the other documents. The cast is needed because std::tolower is
        // undefined for negative values, which a plain char can hold.
        action[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(action[0])));
        // Lines fit a terminal of 80 columns.
        std::string const buttons = pad(control.button);
        text += wrapped(keys(control.button) + (buttons.empty() ? "" : "; " + buttons), "  ", 79);
        // The deeper indent sets the action under its keys.
        text += wrapped(action, "      ", 79);
    }
    return text + wrapped(kShipNote, "", 79) + wrapped(kPlaceNote, "", 79);
}

std::string ControlTable::readme_row(Control const& control) {
    std::string const buttons = pad(control.button);
    // The cells are joined as they are, with no escaping, so an action holding "|" would split
    // into two cells.
    return "| " + control.action + " | " + keys(control.button) + " | " +
           (buttons.empty() ? "—" : buttons) + " |";
}

std::string ControlTable::manual_entry(Control const& control) {
    std::string const buttons = pad(control.button);
    // The macros work only at the start of a line, hence the line breaks around them. The full
    // stop is added here because the table leaves it off.
    return ".TP\n.B " + keys(control.button) + "\n" + control.action + ".\n" +
           (buttons.empty() ? "" : "On a controller: " + buttons + ".\n");
}
