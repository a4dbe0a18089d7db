/*
 * Builds and draws the list of controls shown over the game, from the binds Input reports at that
 * moment. draw() has rows() turn each action into three cells of text, has layout() wrap these
 * into columns and place them, then paints the panel, its border and the lines. Controller buttons
 * are named through the pad's type, which picks a family of labels, or by position when no known
 * pad is connected. The list is made anew at each draw, so a new bind or another pad shows at
 * once; the object itself holds just the two fonts.
 */
#include "input_audio/ControlsHelp.h"

#include "engine/Graphics.h"
#include "input_audio/ControlTable.h"

#include <algorithm>
#include <cstddef>

namespace {

using Button = Input::Button;

// Behind the text: dark enough to read white on, light enough that the game
// still shows through.
constexpr unsigned int kPanelColor = 0x0A0E1CECu;
constexpr unsigned int kBorderColor = 0xC8A050FFu;

// The panel spans the picture but for a margin; the text stays inside it
// with another, so 60 characters fit: 21 + 2 + 16 + 2 + 19.
constexpr int kMargin = 8;
// With the margin this takes 16 px from each side: 512 - 32 leaves 480 px, which is 60 characters
// of 8 px.
constexpr int kPadding = 8;
// Exactly the length of the longest actions in rows(), "Start; call-ship menu" and "Hold: start on
// planet". A longer one with no comma in it would be cut by wrap().
constexpr int kActionColumns = 21;
constexpr int kKeyColumns = 16;
constexpr int kPadColumns = 19;
constexpr int kGap = 2;
// A line of text and two pixels between lines.
constexpr int kLinePitch = ControlsHelp::kCharHeight + 2;

// Fills a cell with no bind, so that the player sees an answer and not a gap.
char const* const kNothing = "-";

// Cells must be joined with ", ", since that is where wrap() may break them; draw() uses " or " to
// build a sentence.
std::string join(std::vector<std::string> const& names, char const* between) {
    std::string out;
    for (auto const& name : names) out += (out.empty() ? "" : between) + name;
    return out;
}

std::vector<std::string> key_names(std::vector<SDL_Scancode> const& keys) {
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (SDL_Scancode const key : keys) names.push_back(ControlsHelp::key_name(key));
    return names;
}

// The sticks and triggers that drive a button; both sticks together are "sticks".
std::vector<std::string> axis_names(std::vector<SDL_GameControllerAxis> const& axes) {
    // True if either axis is bound: a stick counts with just one of its two axes in use. For a
    // trigger, which is a single axis, the same one is passed twice.
    auto const has = [&](SDL_GameControllerAxis a, SDL_GameControllerAxis b) {
        return std::find(axes.begin(), axes.end(), a) != axes.end() ||
               std::find(axes.begin(), axes.end(), b) != axes.end();
    };
    bool const left = has(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    bool const right = has(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    std::vector<std::string> names;
    if (left && right) {
        names.emplace_back("sticks");
    } else if (left) {
        names.emplace_back("left stick");
    } else if (right) {
        names.emplace_back("right stick");
    }
    if (has(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERLEFT))
        names.emplace_back("left trigger");
    if (has(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
        names.emplace_back("right trigger");
    return names;
}

// With no controller connected the type is not asked for, and unknown leads to the Generic family,
// so buttons are named by their place.
SDL_GameControllerType known_type(Input const& input) {
    return input.controller_connected() ? input.controller_type() : SDL_CONTROLLER_TYPE_UNKNOWN;
}

// Lists buttons first, then sticks and triggers. The binds are listed even with no controller
// connected.
std::vector<std::string> pad_names(Input const& input, Button button) {
    std::vector<std::string> names;
    for (SDL_GameControllerButton const pad : input.pad_buttons_of(button))
        names.push_back(ControlsHelp::pad_button_name(pad, known_type(input)));
    for (auto const& axis : axis_names(input.axes_of(button))) names.push_back(axis);
    return names;
}

std::string or_nothing(std::vector<std::string> const& names) {
    return names.empty() ? kNothing : join(names, ", ");
}

// Reads the binds from `input` on each call, so two rows for the same button show the same keys.
ControlsHelp::Row row(Input const& input, char const* action, Button button) {
    return {action, or_nothing(key_names(input.keys_of(button))),
            or_nothing(pad_names(input, button))};
}

// Pads grouped by the labels on their buttons. Where labels differ within a family, the naming
// functions look at the exact type as well.
enum class Family { Generic, Xbox, PlayStation, Nintendo };

// A type not listed here falls to Generic, whose names go by place and so are true of a pad whose
// labels are not known.
Family family_of(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
    // These label their face buttons as Xbox pads do, at the same places.
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA:
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD:
        return Family::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return Family::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return Family::Nintendo;
    default:
        return Family::Generic;
    }
}

// SDL names a face button by where an Xbox pad has it: A bottom, B right,
// X left, Y top. Each family's labels in that order.
char const* face_label(Family family, int face) {
    // `face` indexes these arrays unchecked, so it must be 0 to 3, as pad_button_name passes it.
    // Face 1, for example, is "B", "Circle" or "A".
    static char const* const kXbox[] = {"A", "B", "X", "Y"};
    static char const* const kPlayStation[] = {"Cross", "Circle", "Square", "Triangle"};
    static char const* const kNintendo[] = {"B", "A", "Y", "X"};
    switch (family) {
    case Family::Xbox:
        return kXbox[face];
    case Family::PlayStation:
        return kPlayStation[face];
    case Family::Nintendo:
        return kNintendo[face];
    default:
        return nullptr;
    }
}

std::string face_name(Family family, int face) {
    // In the same order as the labels in face_label; the two must change together. Face 0 gives "B
    // (bottom)" on a Nintendo pad and "bottom button" on a Generic one, where the label is null.
    static char const* const kPlaces[] = {"bottom", "right", "left", "top"};
    char const* const label = face_label(family, face);
    std::string const place = kPlaces[face];
    return label == nullptr ? place + " button" : std::string(label) + " (" + place + ")";
}

// Goes by the exact type, since this button's label changed between generations of the same
// family. An Xbox 360 pad takes the default, "Back".
std::string back_name(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "View";
    case SDL_CONTROLLER_TYPE_PS3:
        return "Select";
    case SDL_CONTROLLER_TYPE_PS4:
        return "Share";
    case SDL_CONTROLLER_TYPE_PS5:
        return "Create";
    default:
        return family_of(type) == Family::Nintendo ? "-" : "Back";
    }
}

// Works as back_name does; Xbox 360 and PS3 pads both reach the default, "Start".
std::string start_name(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "Menu";
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return "Options";
    default:
        return family_of(type) == Family::Nintendo ? "+" : "Start";
    }
}

// Shoulders and stick presses: the family's short labels, or words.
std::string side_name(Family family, bool left, bool stick) {
    switch (family) {
    case Family::Xbox:
        return stick ? (left ? "LS" : "RS") : (left ? "LB" : "RB");
    case Family::PlayStation:
        return stick ? (left ? "L3" : "R3") : (left ? "L1" : "R1");
    case Family::Nintendo:
        // Only the shoulders have short labels here; a stick press leaves the switch and is put in
        // words, as "left stick press".
        if (!stick) return left ? "L" : "R";
        break;
    default:
        break;
    }
    return std::string(left ? "left " : "right ") + (stick ? "stick press" : "shoulder");
}

std::string guide_name(SDL_GameControllerType type) {
    switch (family_of(type)) {
    case Family::Xbox:
        // The Xbox family also holds pads that merely share its face labels, so the Xbox name is
        // kept for the two Xbox types.
        return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE
                   ? "Xbox button"
                   : "Guide";
    case Family::PlayStation:
        return "PS button";
    case Family::Nintendo:
        return "Home";
    default:
        return "Guide";
    }
}

std::string misc_name(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "Share";
    case SDL_CONTROLLER_TYPE_PS5:
        return "Mute";
    default:
        return family_of(type) == Family::Nintendo ? "Capture" : "misc button";
    }
}

// `text` in at most `most` lines of at most `columns` characters, broken
// after the commas of a list; a piece longer than a line is cut, and a list
// longer than `most` lines ends in "...".
std::vector<std::string> wrap(std::string const& text, std::size_t columns, std::size_t most) {
    // Two steps: split at each ", ", then fill lines with as many pieces as fit. With 16 columns
    // "Left, A, Keypad 4" gives "Left, A," and "Keypad 4", as all three together would take 17.
    std::vector<std::string> pieces;
    // The test is <= so that empty text still gives one empty piece, and so one line; layout()
    // relies on each cell having at least one.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t const comma = text.find(", ", start);
        // The comma stays with its piece and the space after it is dropped; joining pieces on a
        // line puts the space back.
        std::size_t const end = comma == std::string::npos ? text.size() : comma + 1;
        pieces.push_back(text.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    std::vector<std::string> lines;
    // By value, because a piece that is too long is cut in place.
    for (auto piece : pieces) {
        if (piece.size() > columns) piece.resize(columns);
        if (!lines.empty() && lines.back().size() + 1 + piece.size() <= columns) {
            lines.back() += " " + piece;
        } else {
            lines.push_back(piece);
        }
    }
    if (lines.size() > most) {
        // `most` must be at least 1, or there would be no last line to mark. That line is
        // shortened to leave room for the dots, to 13 characters in a column of 16, so `columns`
        // must be at least 3: the subtraction is unsigned.
        lines.resize(most);
        std::string& last = lines.back();
        last.resize(std::min(last.size(), columns - 3));
        last += "...";
    }
    return lines;
}

}  // namespace

// Both fonts have the same cell, the one layout() measures with, so headings line up with the text
// below them.
ControlsHelp::ControlsHelp()
    : text("text-white.png", kCharWidth, kCharHeight),
      heading("text-amber.png", kCharWidth, kCharHeight) {}

std::string ControlsHelp::key_name(SDL_Scancode key) {
    // Goes through the current keyboard layout: the key in the place of a US Q reads "A" on a
    // French AZERTY keyboard. ControlTable::keys uses the scancode names instead, which do not
    // change with the layout.
    char const* const typed = SDL_GetKeyName(SDL_GetKeyFromScancode(key));
    if (typed != nullptr && typed[0] != '\0') return typed;
    // For a key that types nothing with a name. SDL gives an empty string, not null, for a
    // scancode it has no name for, and then the number stands in.
    char const* const name = SDL_GetScancodeName(key);
    return name[0] != '\0' ? name : "key " + std::to_string(static_cast<int>(key));
}

std::string ControlsHelp::pad_button_name(SDL_GameControllerButton button,
                                          SDL_GameControllerType type) {
    // Face buttons and shoulders need just the family; the Back, Start, Guide and misc names need
    // the type itself.
    Family const family = family_of(type);
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return face_name(family, 0);
    case SDL_CONTROLLER_BUTTON_B:
        return face_name(family, 1);
    case SDL_CONTROLLER_BUTTON_X:
        return face_name(family, 2);
    case SDL_CONTROLLER_BUTTON_Y:
        return face_name(family, 3);
    case SDL_CONTROLLER_BUTTON_BACK:
        return back_name(type);
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return guide_name(type);
    case SDL_CONTROLLER_BUTTON_START:
        return start_name(type);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return side_name(family, true, true);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return side_name(family, false, true);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return side_name(family, true, false);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return side_name(family, false, false);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        // Every family names the D-pad by its directions.
        return ControlTable::pad_button_name(button);
    case SDL_CONTROLLER_BUTTON_MISC1:
        return misc_name(type);
    case SDL_CONTROLLER_BUTTON_PADDLE1:
    case SDL_CONTROLLER_BUTTON_PADDLE2:
    case SDL_CONTROLLER_BUTTON_PADDLE3:
    case SDL_CONTROLLER_BUTTON_PADDLE4:
        // SDL numbers the four paddles in a row, so the distance from the first gives the number:
        // PADDLE3 is 2 + 1 = 3.
        return "paddle " + std::to_string(button - SDL_CONTROLLER_BUTTON_PADDLE1 + 1);
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        return "touchpad";
    default:
        return "button " + std::to_string(static_cast<int>(button));
    }
}

std::string ControlsHelp::pad_heading(Input const& input) {
    // The same check pad_names makes, so the heading and the button names under it always speak of
    // the same pad.
    SDL_GameControllerType const type = known_type(input);
    switch (family_of(type)) {
    case Family::Xbox:
        return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE
                   ? "Xbox pad"
                   : "Xbox-style pad";
    case Family::PlayStation:
        return "PlayStation pad";
    case Family::Nintendo:
        return "Nintendo pad";
    default:
        return "Controller";
    }
}

// Button A and Start each have two rows, as they do different things at different times. The names
// are kept within kActionColumns so that none is cut.
std::vector<ControlsHelp::Row> ControlsHelp::rows(Input const& input) {
    std::vector<Row> list = {
        row(input, "Walk left", Button::Left),
        row(input, "Walk right", Button::Right),
        row(input, "Duck; menu down", Button::Down),
        row(input, "Menu up", Button::Up),
        row(input, "Jump (hold: higher)", Button::A),
        row(input, "Jetpack (in mid-air)", Button::A),
        row(input, "Start; call-ship menu", Button::Start),
        row(input, "Choose in the menu", Button::Start),
        row(input, "Hold: start on planet", Button::Select),
        row(input, "Full screen", Button::Fullscreen),
        row(input, "Screenshot", Button::Screenshot),
    };
    // Quitting is not an Input::Button, so row() cannot make this one. With no key bound the cell
    // says "close the window", whose 16 characters just fill the column.
    std::vector<std::string> const quit = key_names(input.quit_keys());
    list.push_back({"Quit", quit.empty() ? "close the window" : join(quit, ", "), kNothing});
    list.push_back(row(input, "Controls (this list)", Button::Help));
    return list;
}

ControlsHelp::Panel ControlsHelp::layout(std::vector<Row> const& rows,
                                         std::string const& pad_heading,
                                         std::string const& closing) {
    // Long lists of keys are cut shorter until the panel fits the picture;
    // with one line to a cell it always does.
    constexpr std::size_t kMostLines = 4;
    // Tries 4 lines to a cell, then 3, 2 and 1. The test for 1 returns before the unsigned count
    // could pass below zero.
    for (std::size_t most = kMostLines;; --most) {
        Panel panel = layout(rows, pad_heading, closing, most);
        if (panel.box.h <= Graphics::kViewHeight || most == 1) return panel;
    }
}

ControlsHelp::Panel ControlsHelp::layout(std::vector<Row> const& rows,
                                         std::string const& pad_heading, std::string const& closing,
                                         std::size_t most) {
    int const left = kMargin + kPadding;
    // In pixels the columns start at 16, 200 and 344; the last ends at 344 + 19 * 8 = 496, which
    // leaves margin and padding free on the right.
    int const keys_x = left + (kActionColumns + kGap) * kCharWidth;
    int const pad_x = keys_x + (kKeyColumns + kGap) * kCharWidth;
    int const centre = Graphics::kViewWidth / 2;
    constexpr std::size_t kNoteColumns = kActionColumns + kKeyColumns + kPadColumns + 2 * kGap;

    // Laid out from 0, then moved down to centre the panel.
    Panel panel;
    int y = kPadding;
    // Takes `y` by reference, so a line lands wherever `y` stands at the call; moving down is left
    // to the code around it.
    auto const add = [&](std::string const& text, int x, bool is_heading) {
        panel.lines.push_back({text, x, y, is_heading});
    };
    std::string const title = "Controls";
    // Half the title's width left of the centre: 256 - 8 * 8 / 2 = 224.
    add(title, centre - static_cast<int>(title.size()) * kCharWidth / 2, true);
    y += kLinePitch + kLinePitch / 2;
    add("Action", left, true);
    add("Keys", keys_x, true);
    // Cut and not wrapped, as the headings have a single line.
    add(pad_heading.substr(0, kPadColumns), pad_x, true);
    y += kLinePitch + kLinePitch / 3;
    for (Row const& row : rows) {
        auto const action = wrap(row.action, kActionColumns, most);
        auto const keys = wrap(row.keys, kKeyColumns, most);
        auto const pad = wrap(row.pad, kPadColumns, most);
        // The tallest cell sets the height of the row, and shorter ones leave their lower lines
        // blank, so the next row starts level in all three columns.
        std::size_t const height = std::max({action.size(), keys.size(), pad.size()});
        for (std::size_t i = 0; i < height; ++i) {
            if (i < action.size()) add(action[i], left, false);
            if (i < keys.size()) add(keys[i], keys_x, false);
            if (i < pad.size()) add(pad[i], pad_x, false);
            y += kLinePitch;
        }
    }
    y += kLinePitch / 2;
    for (std::string const& note :
         {std::string("Aboard the ship, any key or button moves on."), closing}) {
        // The notes go through wrap() for its cutting. The first is split at its comma and joined
        // again, as its 44 characters fit in 60. `y` moves on even for an empty closing, so the
        // panel keeps its height.
        for (auto const& line : wrap(note, kNoteColumns, 1)) add(line, left, false);
        y += kLinePitch;
    }
    // The last line needs no space below it, so those 2 px come off before the padding. The 13
    // rows of rows() at one line each give 344 px; of the 448 there are, 104 remain, room for 5
    // more lines of 18.
    int const height = y - (kLinePitch - kCharHeight) + kPadding;
    // Stays at 0 for a panel taller than the picture, which the caller may discard to try again
    // with fewer lines to a cell.
    int const top = std::max(0, (Graphics::kViewHeight - height) / 2);
    for (Line& line : panel.lines) line.y += top;
    panel.box = {kMargin, top, Graphics::kViewWidth - 2 * kMargin, height};
    return panel;
}

// The closing line names controller buttons only while a controller is connected, unlike the rows,
// which list them regardless.
void ControlsHelp::draw(Graphics& graphics, Input const& input) const {
    std::vector<std::string> closers = key_names(input.keys_of(Button::Help));
    if (input.controller_connected()) {
        for (SDL_GameControllerButton const pad : input.pad_buttons_of(Button::Help))
            closers.push_back(pad_button_name(pad, input.controller_type()));
    }
    // With F1 and Back bound this reads "F1 or Back again closes this list."; with nothing bound
    // it stays empty.
    std::string const closing =
        closers.empty() ? "" : join(closers, " or ") + " again closes this list.";
    Panel const panel = layout(rows(input), pad_heading(input), closing);
    SDL_Rect const& box = panel.box;
    // Panel, border, text, in that order, as each is drawn over what came before.
    graphics.draw_rect({box.x, box.y}, {box.x + box.w, box.y + box.h}, kPanelColor, true);
    graphics.draw_rect({box.x, box.y}, {box.x + box.w, box.y + box.h}, kBorderColor, false);
    for (Line const& line : panel.lines)
        (line.heading ? heading : text)
            .draw(graphics, line.text, line.x, line.y, Text::Alignment::Left);
}
