/*
 * Checks the controls list that ControlsHelp builds from an Input: the key and pad text of each
 * row, the pad heading, and the laid-out panel. Tests set up an Input through settings text,
 * direct binding calls or SDL virtual pads, then look a row up by its action text and compare the
 * cell. The pad tests need a live device, so SDL's subsystem comes up first, then the Input, and
 * process() must run before a change of device or button shows in the list. The layout test
 * measures the finished lines against the panel and the picture.
 */
#include "engine/Graphics.h"
#include "input_audio/ControlsHelp.h"
#include "input_audio/Input.h"
#include "input_audio/Settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using Button = Input::Button;
using Row = ControlsHelp::Row;

namespace {

// Key names follow the keyboard's layout, which SDL reads with the video.
class ControlsHelpTest : public testing::Test {
protected:
    // SDL counts the starts of each subsystem, so every construction must be matched by exactly
    // one quit in the destructor. A copied fixture would quit once too often, hence the deleted
    // copies.
    ControlsHelpTest() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
    ~ControlsHelpTest() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    ControlsHelpTest(ControlsHelpTest const&) = delete;
    ControlsHelpTest& operator=(ControlsHelpTest const&) = delete;

    // The input as the game sets it up from a settings file.
    static Input from_settings(std::string const& text) {
        // Settings reports what it has to say about the text here. The helper drops it, so a
        // mistyped settings text shows up only as a wrong cell.
        std::vector<std::string> messages;
        Settings const settings(text, "settings.ini", messages);
        Input input;
        // Key binds and quit keys are set separately because a quit key is not a Button. Passing
        // on only the first would leave the Quit row at "close the window" whatever the text says.
        input.set_key_binds(settings.key_binds());
        input.set_quit_keys(settings.quit_keys());
        return input;
    }

    static Row row_of(Input const& input, std::string const& action) {
        // The rows are kept in a local because the iterator found below points into them. The row
        // is copied out on return.
        auto const rows = ControlsHelp::rows(input);
        auto const found = std::find_if(rows.begin(), rows.end(),
                                        [&](Row const& row) { return row.action == action; });
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and cannot stand in a
        // function that returns a Row. An unknown action is reported by name here and then yields
        // an empty Row, so the caller goes on without touching the end iterator.
        EXPECT_NE(found, rows.end()) << action;
        return found == rows.end() ? Row{} : *found;
    }
};

// One case of the table below: the suffix of the test's name, the settings text, the row to look
// up and the exact text expected in its keys cell.
struct Binding {
    std::string name;
    std::string settings;
    std::string action;
    std::string keys;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Binding's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(Binding const& c, std::ostream* os) { *os << c.name; }

// Joins the fixture to the parameter, so each case also runs with SDL's video started.
class ControlsHelpBindings : public ControlsHelpTest,
                             public testing::WithParamInterface<Binding> {};

TEST_P(ControlsHelpBindings, NameTheKeysInForce) {
    Binding const& c = GetParam();
    // The whole cell is compared, so order and separator count as well. The expected order agrees
    // with rising scancodes: "A, Left" has A at 4 before Left at 80, and "Z, Space" has Z at 29
    // before Space at 44.
    EXPECT_EQ(row_of(from_settings(c.settings), c.action).keys, c.keys);
}

// Empty settings text stands for the defaults. They include F12 for the screenshot, which a bare
// Input does not bind. With "a = Up" the jump loses both Z and Space, and the jetpack row shows
// the same key because it reads the same button. The lambda at the end turns each name into the
// test's suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ControlsHelp, ControlsHelpBindings,
    testing::Values(Binding{"default_walk", "", "Walk left", "A, Left"},
                    Binding{"default_jump", "", "Jump (hold: higher)", "Z, Space"},
                    Binding{"default_menu", "", "Start; call-ship menu", "Return"},
                    Binding{"default_screenshot", "", "Screenshot", "F12"},
                    Binding{"default_help", "", "Controls (this list)", "F1"},
                    Binding{"no_quit_key", "", "Quit", "close the window"},
                    Binding{"jump_on_up", "[keys]\na = Up\n", "Jump (hold: higher)", "Up"},
                    Binding{"jetpack_follows_jump", "[keys]\na = Up\n", "Jetpack (in mid-air)",
                            "Up"},
                    // Up is the jump's now; menu up keeps W.
                    Binding{"up_loses_its_key", "[keys]\na = Up\n", "Menu up", "W"},
                    Binding{"quit_key", "[keys]\nquit = Escape\n", "Quit", "Escape"},
                    Binding{"help_elsewhere", "[keys]\nhelp = H, Keypad Enter\n",
                            "Controls (this list)", "H, Keypad Enter"}),
    [](testing::TestParamInfo<Binding> const& info) { return info.param.name; });

// Each button the game reads has its line: bound to a key of its own, that
// key shows up.
TEST_F(ControlsHelpTest, ListEveryButtonTheGameReads) {
    // B, X, Y, L and R are left out, so a button that newly gets a row in the list should be added
    // here by hand.
    for (Button const button :
         {Button::Up, Button::Down, Button::Left, Button::Right, Button::Start, Button::Select,
          Button::A, Button::Fullscreen, Button::Screenshot, Button::Help}) {
        Input input;
        // F5 is not among the default keys, so finding it proves that the row reads the binding
        // made here.
        input.set_key_binds({{SDL_SCANCODE_F5, button}});
        auto const rows = ControlsHelp::rows(input);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](Row const& row) {
            return row.keys == "F5";
        })) << static_cast<int>(button);
    }
}

TEST_F(ControlsHelpTest, PadCellsNameButtonsAndSticksGenericallyWithoutAPad) {
    Input input;
    // The generic names below hold only while no pad is connected, so the test stops here if one
    // is.
    ASSERT_FALSE(input.controller_connected());
    EXPECT_EQ(ControlsHelp::pad_heading(input), "Controller");
    // By default both sticks' horizontal axes steer left and right, which the cell sums up as
    // "sticks".
    EXPECT_EQ(row_of(input, "Walk right").pad, "D-pad right, sticks");
    // The jump is Button::A, which sits on SDL's B position by default. Without a known pad the
    // cell gives the position, not a letter.
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "right button");
    EXPECT_EQ(row_of(input, "Hold: start on planet").pad, "Back");
    EXPECT_EQ(row_of(input, "Controls (this list)").pad, "Guide");
    // No pad button is bound to full screen by default, and an empty cell is shown as a dash.
    EXPECT_EQ(row_of(input, "Full screen").pad, "-");

    // A pad button bound as settings will bind it, and one stick alone.
    input.bind_pad(SDL_CONTROLLER_BUTTON_A, Button::A);
    // Two None directions unbind the right stick, so "sticks" shrinks to "left stick". The
    // bind_pad() call above adds to the default, which is why the jump then names two buttons.
    input.bind_axis(SDL_CONTROLLER_AXIS_RIGHTX, Button::None, Button::None);
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "bottom button, right button");
    EXPECT_EQ(row_of(input, "Walk right").pad, "D-pad right, left stick");
}

// A virtual pad with the maker's and product's numbers of a real one; SDL
// tells its kind by them. Its index, or -1.
int attach_pad(Uint16 vendor, Uint16 product) {
    // Zeroed first, so the callbacks and other fields not set below stay null. SDL checks the
    // version field before it accepts the description.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full counts, every standard axis and button number exists on the pad and can be
    // pressed by its SDL_CONTROLLER constant.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    return SDL_JoystickAttachVirtualEx(&desc);
}

// With pads connected, the list names the buttons as the pad last used
// labels them, and the first connected one's before any is used.
TEST_F(ControlsHelpTest, PadCellsFollowThePadInHand) {
    // Must come before input.init() and the attaching, since SDL can only announce and open pads
    // once this subsystem runs.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Input input;
    input.init();
    int const playstation = attach_pad(0x054C, 0x09CC);
    ASSERT_GE(playstation, 0) << SDL_GetError();
    // Attaching only queues an event. The Input learns of the pad in this pass.
    ASSERT_TRUE(input.process());
    ASSERT_TRUE(input.controller_connected());
    EXPECT_EQ(input.controller_type(), SDL_CONTROLLER_TYPE_PS4);
    EXPECT_EQ(ControlsHelp::pad_heading(input), "PlayStation pad");
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "Circle (right)");
    EXPECT_EQ(row_of(input, "Start; call-ship menu").pad, "Options");

    int const xbox = attach_pad(0x045E, 0x028E);
    ASSERT_GE(xbox, 0) << SDL_GetError();
    ASSERT_TRUE(input.process());
    // The second pad is connected but untouched, so the labels stay with the first.
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "Circle (right)");
    // attach_pad() gives a device index, while SDL looks up open joysticks by instance id. The
    // result is null unless process() has already opened the pad.
    SDL_Joystick* const pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(xbox));
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // A virtual button's new value turns into an event only on an update, so this has to stand
    // between the press and process().
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.controller_type(), SDL_CONTROLLER_TYPE_XBOX360);
    EXPECT_EQ(ControlsHelp::pad_heading(input), "Xbox pad");
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "B (right)");

    // The pad attached last goes first, because removing a device shifts the indices behind it and
    // the other stored index must stay valid.
    SDL_JoystickDetachVirtual(xbox);
    SDL_JoystickDetachVirtual(playstation);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(row_of(input, "Jump (hold: higher)").pad, "right button");
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// One expected name for a button's position on a given kind of pad.
struct PadName {
    SDL_GameControllerButton button;
    SDL_GameControllerType type;
    std::string name;
};

TEST(ControlsHelpNames, PadButtonsByPositionAndByTheirFamilysLabel) {
    // SDL's button constants are positions in the Xbox layout, so one constant gets a different
    // label per family: position B is "B (right)" on Xbox, "Circle (right)" on PlayStation and "A
    // (right)" on Nintendo. The virtual type has no labels of its own and reads like the unknown
    // one.
    std::vector<PadName> const cases = {
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_TYPE_UNKNOWN, "right button"},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_TYPE_VIRTUAL, "right button"},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_TYPE_XBOXONE, "B (right)"},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_TYPE_PS4, "Circle (right)"},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "A (right)"},
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_TYPE_XBOX360, "A (bottom)"},
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_TYPE_PS5, "Cross (bottom)"},
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, "B (bottom)"},
        {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_TYPE_PS3, "Square (left)"},
        {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "X (top)"},
        {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_TYPE_UNKNOWN, "top button"},
        {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_TYPE_XBOX360, "Back"},
        {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_TYPE_XBOXONE, "View"},
        {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_TYPE_PS4, "Share"},
        {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "-"},
        {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_TYPE_XBOXONE, "Menu"},
        {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_TYPE_PS5, "Options"},
        {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "+"},
        {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_TYPE_UNKNOWN, "Start"},
        {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_TYPE_XBOX360, "Xbox button"},
        {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_TYPE_PS4, "PS button"},
        {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, "Home"},
        {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_TYPE_UNKNOWN, "Guide"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_TYPE_XBOXONE, "LB"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_TYPE_PS4, "R1"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_TYPE_UNKNOWN, "left shoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_TYPE_PS5, "R3"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_TYPE_PS4, "D-pad left"},
        {SDL_CONTROLLER_BUTTON_PADDLE2, SDL_CONTROLLER_TYPE_XBOXONE, "paddle 2"},
    };
    for (PadName const& c : cases) {
        EXPECT_EQ(ControlsHelp::pad_button_name(c.button, c.type), c.name)
            << SDL_GameControllerGetStringForButton(c.button) << " on type " << c.type;
    }
}

// Every line inside the panel and the panel inside the picture, no cell into
// the next column, and no two lines on one another: with the defaults and
// with long lists of long key names that must wrap.
TEST_F(ControlsHelpTest, EveryLineFitsItsColumnAndThePicture) {
    // Six keys on the jump, a long name for help, and four pad buttons added to Left's default one
    // make cells far too long for one line.
    Input crowded;
    Input::KeyBinds keys;
    for (SDL_Scancode const key :
         {SDL_SCANCODE_KP_MEMCLEAR, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_AUDIONEXT,
          SDL_SCANCODE_RSHIFT, SDL_SCANCODE_BRIGHTNESSDOWN, SDL_SCANCODE_APPLICATION})
        keys[key] = Button::A;
    keys[SDL_SCANCODE_KP_HEXADECIMAL] = Button::Help;
    crowded.set_key_binds(keys);
    for (SDL_GameControllerButton const pad :
         {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_PADDLE1})
        crowded.bind_pad(pad, Button::Left);
    crowded.set_quit_keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Q});

    Input const defaults;
    // The cast gives both pointers the same type, without which the braced list's element type
    // could not be deduced.
    for (Input const* input : {&defaults, static_cast<Input const*>(&crowded)}) {
        Input const& used = *input;
        auto const panel =
            ControlsHelp::layout(ControlsHelp::rows(used), ControlsHelp::pad_heading(used),
                                 "F1 or Keypad Hexadecimal again closes this list.");
        SDL_Rect const box = panel.box;
        // The panel may touch the picture's edge, so these comparisons allow equality. The text
        // must lie strictly inside the panel.
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, Graphics::kViewWidth);
        EXPECT_LE(box.y + box.h, Graphics::kViewHeight);
        for (auto const& line : panel.lines) {
            // A character is counted as 8 pixels wide and a line as 16 high. "Walk left" has 9
            // characters, so at x = 16 it ends at 88.
            int const right = line.x + static_cast<int>(line.text.size()) * 8;
            SCOPED_TRACE(line.text);
            EXPECT_GT(line.x, box.x);
            EXPECT_LT(right, box.x + box.w);
            EXPECT_GT(line.y, box.y);
            EXPECT_LT(line.y + 16, box.y + box.h);
            for (auto const& other : panel.lines) {
                // Each pair is judged from its left-hand line, so the other one is the neighbour
                // that could be run into.
                if (&other == &line || other.x <= line.x) continue;
                // Bands that only touch do not overlap: lines at y = 100 and 116 are apart, at 100
                // and 115 they share a band.
                bool const same_band = other.y < line.y + 16 && line.y < other.y + 16;
                // At least one character of space must remain between columns: after a line ending
                // at 88, the next may start at 96 but not at 95.
                EXPECT_FALSE(same_band && other.x < right + 8) << other.text;
            }
        }
    }
}

}  // namespace
