/*
 * Checks how Input turns SDL events into button states: its default and changed bindings, the
 * edges of keys, sticks and pads, quit requests, text entry, and states set without any events.
 * Most tests queue made-up events or work a virtual pad, call process() once per simulated frame,
 * and compare what each button reports as pressed, held and released. Edges belong to one pass
 * while holds last across passes, so where the process() calls stand is part of each test. Tests
 * of bindings and of hold_only() need no event loop and use a plain Input.
 */
#include "input_audio/Input.h"

#include "engine/HeadlessDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Button = Input::Button;

// A real event loop on SDL's headless drivers, fed through SDL_PushEvent.
class InputTest : public testing::Test {
protected:
    // The order matters: SDL reads its choice of drivers while starting, and input.init() needs
    // the controller subsystem running. The flush comes last so that events left over from
    // starting up do not reach a test's first pass.
    void SetUp() override {
        HeadlessDevices::choose_drivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
            << SDL_GetError();
        input.init();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Runs before the fixture's members are destroyed, so SDL has already shut down when input
    // goes.
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so a local one will do. The result is 1 when queued, 0
    // when filtered out and negative on an error. A failed ASSERT leaves only this helper; the
    // test itself runs on, marked as failed.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Only the scancode is filled in and the key symbol stays zero, so these tests rely on
    // bindings going by the key's position. A nonzero repeat marks the auto-repeat of a key that
    // is already down.
    static void key(SDL_EventType type, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        push(event);
    }
    static void key_down(SDL_Scancode scancode, Uint8 repeat = 0) {
        key(SDL_KEYDOWN, scancode, repeat);
    }
    static void key_up(SDL_Scancode scancode) { key(SDL_KEYUP, scancode); }

    // Sends a button event without any device attached, which is enough for testing the bindings.
    static void pad(SDL_EventType type, SDL_GameControllerButton button) {
        SDL_Event event{};
        event.type = type;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }

    // Takes plain ints so that tests can write the ends of the range, -32768 and 32767, and axis
    // numbers beyond SDL's own without casts.
    static void axis(int number, int value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(number);
        event.caxis.value = static_cast<Sint16>(value);
        push(event);
    }

    // Committed and composed text sit in different members of the event union, so the type decides
    // which one is filled. Text longer than the member is cut off and still terminated.
    static void text(SDL_EventType type, char const* characters) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            SDL_strlcpy(event.text.text, characters, sizeof event.text.text);
        } else {
            SDL_strlcpy(event.edit.text, characters, sizeof event.edit.text);
        }
        SDL_PushEvent(&event);  // refused while SDL's text input is stopped
    }

    // The event SDL sends when the last window is closed.
    static void quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    // The edges and hold of one button after the last process().
    std::tuple<bool, bool, bool> state(Button button) const {
        // The order is pressed, held, released, the same as in the constants below.
        return {input.pressed(button), input.held(button), input.released(button)};
    }

    // GoogleTest builds a new fixture for each test, so bindings and holds never carry over from
    // one to the next.
    Input input;
};

// The four usual states, as pressed, held, released. A button counts as held from the very pass in
// which it is pressed, and no longer in the pass that releases it.
constexpr auto kPressed = std::make_tuple(true, true, false);
constexpr auto kHeld = std::make_tuple(false, true, false);
constexpr auto kReleased = std::make_tuple(false, false, true);
constexpr auto kUp = std::make_tuple(false, false, false);

}  // namespace

TEST(InputBindings, DefaultsBindEveryListedInput) {
    const std::vector<std::pair<SDL_Scancode, Button>> keys = {
        {SDL_SCANCODE_UP, Button::Up},        {SDL_SCANCODE_W, Button::Up},
        {SDL_SCANCODE_DOWN, Button::Down},    {SDL_SCANCODE_S, Button::Down},
        {SDL_SCANCODE_LEFT, Button::Left},    {SDL_SCANCODE_A, Button::Left},
        {SDL_SCANCODE_RIGHT, Button::Right},  {SDL_SCANCODE_D, Button::Right},
        {SDL_SCANCODE_RETURN, Button::Start}, {SDL_SCANCODE_TAB, Button::Select},
        {SDL_SCANCODE_SPACE, Button::A},      {SDL_SCANCODE_Z, Button::A},
        {SDL_SCANCODE_J, Button::B},          {SDL_SCANCODE_X, Button::B},
        {SDL_SCANCODE_K, Button::X},          {SDL_SCANCODE_C, Button::X},
        {SDL_SCANCODE_L, Button::Y},          {SDL_SCANCODE_V, Button::Y},
        {SDL_SCANCODE_LSHIFT, Button::L},     {SDL_SCANCODE_RSHIFT, Button::R},
        {SDL_SCANCODE_F, Button::Fullscreen}, {SDL_SCANCODE_F1, Button::Help},
    };
    // The face buttons go by position, not by letter: SDL's B, on the right, is Button::A, its A
    // is Button::B, and X and Y are swapped in the same way.
    const std::vector<std::pair<SDL_GameControllerButton, Button>> pads = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Button::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Button::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::Right},
        {SDL_CONTROLLER_BUTTON_START, Button::Start},
        {SDL_CONTROLLER_BUTTON_BACK, Button::Select},
        {SDL_CONTROLLER_BUTTON_B, Button::A},
        {SDL_CONTROLLER_BUTTON_A, Button::B},
        {SDL_CONTROLLER_BUTTON_Y, Button::X},
        {SDL_CONTROLLER_BUTTON_X, Button::Y},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Button::L},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Button::R},
        {SDL_CONTROLLER_BUTTON_GUIDE, Button::Help},
    };
    // The first button of each pair belongs to the axis's negative direction. SDL's vertical axes
    // grow downwards, so Up comes first.
    const std::vector<std::pair<int, std::pair<Button, Button>>> axes = {
        {SDL_CONTROLLER_AXIS_LEFTX, {Button::Left, Button::Right}},
        {SDL_CONTROLLER_AXIS_LEFTY, {Button::Up, Button::Down}},
        {SDL_CONTROLLER_AXIS_RIGHTX, {Button::Left, Button::Right}},
        {SDL_CONTROLLER_AXIS_RIGHTY, {Button::Up, Button::Down}},
    };

    const Input input;
    // Together with the lookups below, the equal size proves that the table is complete: a default
    // added to Input but not listed here fails on the count.
    EXPECT_EQ(Input::kDefaultKeyBinds.size(), keys.size());
    for (auto const& [scancode, button] : keys) {
        EXPECT_EQ(input.keybind(scancode), button) << SDL_GetScancodeName(scancode);
    }
    EXPECT_EQ(Input::kDefaultPadBinds.size(), pads.size());
    for (auto const& [pad_button, button] : pads) {
        EXPECT_EQ(input.padbind(pad_button), button)
            << SDL_GameControllerGetStringForButton(pad_button);
    }
    EXPECT_EQ(Input::kDefaultAxisBinds, Input::AxisBinds(axes.begin(), axes.end()));

    // A key without a binding answers None rather than failing.
    for (SDL_Scancode unbound :
         {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Q, SDL_SCANCODE_F11, SDL_SCANCODE_LCTRL}) {
        EXPECT_EQ(input.keybind(unbound), Button::None) << SDL_GetScancodeName(unbound);
    }
    for (auto unbound : {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSTICK,
                         SDL_CONTROLLER_BUTTON_MISC1}) {
        EXPECT_EQ(input.padbind(unbound), Button::None);
    }
}

TEST(InputBindings, RebindingChangesOnlyThatInput) {
    Input input;
    input.bind_key(SDL_SCANCODE_ESCAPE, Button::Start);
    // Binding to None is how a single key is unbound. Z still works as Button::A.
    input.bind_key(SDL_SCANCODE_SPACE, Button::None);
    input.bind_pad(SDL_CONTROLLER_BUTTON_A, Button::A);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_ESCAPE), Button::Start);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_SPACE), Button::None);
    EXPECT_EQ(input.padbind(SDL_CONTROLLER_BUTTON_A), Button::A);

    // A second Input shows that the changes stayed in the first one and did not reach the shared
    // defaults.
    const Input fresh;
    EXPECT_EQ(fresh.keybind(SDL_SCANCODE_ESCAPE), Button::None);
    EXPECT_EQ(fresh.keybind(SDL_SCANCODE_SPACE), Button::A);
    EXPECT_EQ(fresh.padbind(SDL_CONTROLLER_BUTTON_A), Button::B);
}

TEST_F(InputTest, HeldKeyGivesOnePressedEdgeAndIgnoresRepeats) {
    key_down(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kPressed);
    EXPECT_TRUE(input.any_pressed());

    // Two repeats in one pass, as a slow frame would collect them, must not count as new presses.
    key_down(SDL_SCANCODE_SPACE, 1);
    key_down(SDL_SCANCODE_SPACE, 1);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kHeld);
    EXPECT_FALSE(input.any_pressed());

    // A pass without events ends the edges and leaves the hold alone.
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kHeld);

    key_up(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kReleased);

    // The released edge also lasts one pass only.
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kUp);
}

TEST_F(InputTest, TwoKeysOnOneButtonShareItsState) {
    key_down(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    // The button is already held through the first key, yet the second key's press gives a fresh
    // pressed edge. Presses are not counted per key.
    key_down(SDL_SCANCODE_A);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Left), kPressed);

    // Letting go of either key lets go of the button, although the other is still down.
    key_up(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Left), kReleased);
}

TEST_F(InputTest, EdgesWithinOneFrame) {
    // A release is reported even for a button that was not held.
    key_up(SDL_SCANCODE_RETURN);  // never went down
    // Down and up within one pass leave both edges set and no hold, so a quick tap is not lost on
    // a slow frame.
    key_down(SDL_SCANCODE_TAB);
    key_up(SDL_SCANCODE_TAB);
    key_down(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Start), kReleased);
    EXPECT_EQ(state(Button::Select), std::make_tuple(true, false, true));

    // The button was held from the pass before. Letting go and pressing again within one pass sets
    // both edges, and the last event leaves it held.
    key_up(SDL_SCANCODE_RIGHT);
    key_down(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Right), std::make_tuple(true, true, true));

    // Tab's press belonged to the previous pass, so only Right is listed.
    std::vector<Button> all = input.all_pressed();
    EXPECT_EQ(all, std::vector<Button>{Button::Right});
}

TEST_F(InputTest, UnboundKeysDoNothingAndFullscreenIsItsOwnButton) {
    // Neither key is among a bare Input's defaults, and Escape quits only when set as a quit key.
    key_down(SDL_SCANCODE_ESCAPE);
    key_down(SDL_SCANCODE_F12);
    key_up(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
    EXPECT_TRUE(input.all_pressed().empty());

    key_down(SDL_SCANCODE_F);
    EXPECT_TRUE(input.process());
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{Button::Fullscreen});
    // The key is still down, but the press shows for one pass only, so full screen would be
    // switched once and not on every frame.
    EXPECT_TRUE(input.process());
    EXPECT_FALSE(input.pressed(Button::Fullscreen));
}

TEST_F(InputTest, QuitStopsThePassAndLeavesLaterEventsQueued) {
    key_down(SDL_SCANCODE_RIGHT);
    quit();
    key_down(SDL_SCANCODE_SPACE);
    // False means that quitting was asked for. Right came before the quit and has been handled,
    // while Space is still in SDL's queue.
    EXPECT_FALSE(input.process());
    EXPECT_EQ(state(Button::Right), kPressed);
    EXPECT_EQ(state(Button::A), kUp);

    // The next pass picks up where the last one stopped. Right has had no release, so it is now
    // merely held.
    EXPECT_TRUE(input.process());
    EXPECT_EQ(state(Button::Right), kHeld);
    EXPECT_EQ(state(Button::A), kPressed);
}

// A quit key is a quit request like closing the window: the pass stops, no
// button is pressed, and what follows waits for the next pass.
TEST_F(InputTest, AQuitKeyStopsThePassAsClosingTheWindowDoes) {
    input.set_quit_keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Q});
    key_down(SDL_SCANCODE_RIGHT);
    key_down(SDL_SCANCODE_Q);
    key_down(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(input.process());
    // The quit key itself leaves no trace among the buttons, and Space has not been read yet.
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{Button::Right});
    EXPECT_TRUE(input.process());
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{Button::A});

    // Auto-repeat and the key's release change nothing; other keys stay buttons.
    key_down(SDL_SCANCODE_ESCAPE, 1);
    // Only a real press asks to quit. Otherwise an Escape still held down from an earlier screen
    // would end the game by repeating.
    key_up(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
    key_down(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(input.process());

    // Unbound again, Escape does nothing at all.
    input.set_quit_keys({});
    key_down(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
}

TEST_F(InputTest, ControllerButtonsFollowTheirPositions) {
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    // The left stick's button has no default binding, so only the jump button may show up below.
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{Button::A});

    // One button's release and another's press in the same pass must not affect each other.
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::A), kReleased);
    EXPECT_EQ(state(Button::B), kPressed);
}

TEST_F(InputTest, StickDirectionsFollowTheTransitionTable) {
    struct Move {
        int from;
        int to;
        std::tuple<bool, bool, bool> left;
        std::tuple<bool, bool, bool> right;
    };
    // Each row gives an axis movement and the states of Left and Right after it. A direction
    // begins beyond 16000: 16000 still counts as centred, 16001 points right and -16001 left.
    // Going straight from -32768 to 32767 releases Left and presses Right in a single pass.
    const std::vector<Move> moves = {
        {0, -32768, kPressed, kUp},
        {-32768, 0, kReleased, kUp},
        {0, 32767, kUp, kPressed},
        {32767, 0, kUp, kReleased},
        {-32768, 32767, kReleased, kPressed},
        {32767, -32768, kPressed, kReleased},
        {-32768, -20000, kHeld, kUp},
        {0, 16000, kUp, kUp},
        {0, -16000, kUp, kUp},
        {0, 16001, kUp, kPressed},
        {0, -16001, kPressed, kUp},
        {16001, 16000, kUp, kReleased},
    };
    for (Move const& move : moves) {
        SCOPED_TRACE(testing::Message() << move.from << " -> " << move.to);
        // The starting position gets a pass of its own, so that its edges are over before the move
        // under test.
        axis(SDL_CONTROLLER_AXIS_LEFTX, move.from);
        ASSERT_TRUE(input.process());
        axis(SDL_CONTROLLER_AXIS_LEFTX, move.to);
        ASSERT_TRUE(input.process());
        EXPECT_EQ(state(Button::Left), move.left);
        EXPECT_EQ(state(Button::Right), move.right);
        // Back to the centre, so that no hold leaks into the next row.
        axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        ASSERT_TRUE(input.process());
    }
}

TEST_F(InputTest, StickRepeatingItsDirectionChangesNothing) {
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    ASSERT_TRUE(input.process());
    // Both values lie beyond 16000 on the same side as 30000, so the direction stays the same and
    // no edge arises, however much the stick trembles.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Down), kHeld);
    EXPECT_EQ(state(Button::Up), kUp);
}

TEST_F(InputTest, BothSticksDriveTheSameButtons) {
    // Each stick keeps its own direction, but both act on the same button.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Left), kPressed);

    // Centring one stick lets go although the other still points left.
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Left), kReleased);
}

TEST_F(InputTest, UnboundAndOutOfRangeAxesAreIgnored) {
    // The triggers are axes to SDL as well, and have no default binding.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());

    // Axis 63 is the last one followed. Binding 64 is accepted without effect, so its event
    // presses neither Start nor Select, while 63 at its negative end presses L.
    input.bind_axis(64, Button::Start, Button::Select);
    input.bind_axis(63, Button::L, Button::R);
    axis(64, 32767);
    axis(63, -32768);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{Button::L});
}

TEST_F(InputTest, RebindingAnAxisKeepsItsDirection) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_TRUE(input.process());
    input.bind_axis(SDL_CONTROLLER_AXIS_LEFTX, Button::L, Button::R);
    // What is remembered is that the axis points to its positive side, not which button it
    // pressed. Centring it therefore releases R, the button bound there now, although R was never
    // pressed. Right gets no release and stays held.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::R), kReleased);
    EXPECT_EQ(state(Button::Right), kHeld);
}

TEST_F(InputTest, FirstCommittedTextEndsTheEntry) {
    // The platform only sends typed text while SDL's text input is on.
    auto type = [](char const* letter) {
        // Skipping the event while text input is off imitates the platform, so the loop below also
        // tests that Input switches it off.
        if (SDL_IsTextInputActive()) text(SDL_TEXTINPUT, letter);
    };

    input.begin_editing();
    EXPECT_TRUE(input.editing());
    EXPECT_EQ(input.get_string(), "");

    // Text still being composed is shown but does not end the entry. Only committed text does.
    text(SDL_TEXTEDITING, "a");
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "a");
    EXPECT_TRUE(input.editing());

    // The first round commits "a", which ends the entry and stops SDL's text input. "b" and "c"
    // are then not sent at all, while the X key goes on pressing Button::B in all three rounds.
    for (char const* letter : {"a", "b", "c"}) {
        type(letter);
        key_down(SDL_SCANCODE_X);
        key_up(SDL_SCANCODE_X);
        ASSERT_TRUE(input.process());
        EXPECT_TRUE(input.pressed(Button::B)) << "keys still count while typing";
    }
    EXPECT_EQ(input.get_string(), "a");
    EXPECT_FALSE(input.editing());
    EXPECT_FALSE(SDL_IsTextInputActive());

    // A new entry starts empty and switches SDL's text input on again.
    input.begin_editing();
    EXPECT_EQ(input.get_string(), "");
    EXPECT_TRUE(SDL_IsTextInputActive());
    // Ending by hand, without any text, switches it off just the same.
    input.end_editing();
    EXPECT_FALSE(input.editing());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, TextQueuedBehindTheCommitIsStillHandledInThatPass) {
    input.begin_editing();
    // All three are queued while text input is on, so SDL accepts them. The first ends the entry,
    // yet the last committed text, "c", is what remains.
    text(SDL_TEXTINPUT, "b");
    text(SDL_TEXTEDITING, "x");
    text(SDL_TEXTINPUT, "c");
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "c");
    EXPECT_FALSE(input.editing());
    EXPECT_FALSE(SDL_IsTextInputActive());

    // Behind a quit, the rest waits for the next pass.
    input.begin_editing();
    // "e" has to be queued before the pass, while text input is still on. SDL drops waiting text
    // events when its text input is stopped, so stopping it as soon as "d" arrives would lose "e".
    text(SDL_TEXTINPUT, "d");
    quit();
    text(SDL_TEXTINPUT, "e");
    EXPECT_FALSE(input.process());
    EXPECT_EQ(input.get_string(), "d");
    EXPECT_FALSE(input.editing());
    // The entry is already over, but this pass still takes the waiting text, and SDL's text input
    // is off once it is done.
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "e");
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, ConnectingAControllerMidGameMakesItUsable) {
    EXPECT_FALSE(input.controller_connected());

    // The result is a device index, valid until devices come or go. The full counts give the pad
    // every standard axis and button.
    int const index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The pad's arrival is an event like any other, so it becomes usable in this pass.
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.controller_connected());

    // SDL finds a joystick by instance id only once it has been opened, so a null here would mean
    // that process() did not open the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    // Virtual values become events only on an update. -30000 lies beyond -16000, so it counts as
    // Left.
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    EXPECT_EQ(state(Button::Start), kPressed);
    EXPECT_EQ(state(Button::Left), kPressed);

    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.controller_connected());
}

// Bound from the settings, a controller button quits, or switches full-screen
// mode, as a key can; the bindings it replaces are gone.
TEST_F(InputTest, PadButtonsBoundFromTheSettingsQuitAndSwitchAsKeysDo) {
    int const index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(input.process());
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    // The whole set is replaced, not added to. Start is missing from the new one, so pressing it
    // below must do nothing.
    input.set_pad_binds({{SDL_CONTROLLER_BUTTON_LEFTSTICK, Button::Fullscreen},
                         {SDL_CONTROLLER_BUTTON_A, Button::A}});
    // Guide is the help button by default; here it asks to quit instead.
    input.set_quit_pad_buttons({SDL_CONTROLLER_BUTTON_GUIDE});

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    // Sorted before comparing, so that the test does not depend on the order in which the buttons
    // are listed.
    std::vector<Button> pressed = input.all_pressed();
    std::sort(pressed.begin(), pressed.end());
    EXPECT_EQ(pressed, (std::vector<Button>{Button::A, Button::Fullscreen}));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_GUIDE, SDL_PRESSED);
    SDL_JoystickUpdate();
    // The quit button ends the pass with false, as a quit key does. The buttons pressed earlier
    // are still down but have no new edge, so nothing counts as pressed.
    EXPECT_FALSE(input.process());
    EXPECT_FALSE(input.any_pressed());

    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(input.process());
}

TEST_F(InputTest, AStateTakenAfterAPassRestoresEverythingAScreenReads) {
    key_down(SDL_SCANCODE_SPACE);
    key_down(SDL_SCANCODE_RIGHT);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    ASSERT_TRUE(input.process());
    // A second pass makes the state varied enough to be worth comparing: Button::A and Down are
    // held, Right has just been released and Up was never touched.
    key_up(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(input.process());
    Input::State const taken = input.state();

    // The receiving Input has never been started or seen an event, so everything it reports must
    // come from the state it was given.
    Input other;
    other.set_state(taken);
    for (Button button : {Button::A, Button::Right, Button::Down, Button::Up}) {
        EXPECT_EQ(other.pressed(button), input.pressed(button));
        EXPECT_EQ(other.held(button), input.held(button));
        EXPECT_EQ(other.released(button), input.released(button));
    }
    // The axes are part of the state too, so a stick's movement after restoring is judged against
    // the same starting point.
    EXPECT_EQ(other.state().axes, taken.axes);
    EXPECT_TRUE(other.released(Button::Right));
    EXPECT_TRUE(other.held(Button::A));
}

TEST(InputHoldOnly, EdgesFollowFromTheButtonsHeldBefore) {
    Input input;
    // Names the complete set of held buttons for a frame, without SDL or events. Nothing was held
    // before, so both count as pressed.
    input.hold_only({Button::A, Button::Left});
    EXPECT_TRUE(input.pressed(Button::A));
    EXPECT_TRUE(input.pressed(Button::Left));

    // Edges are the difference from the previous set: A is in both and only stays held, Right is
    // new and counts as pressed, Left is missing and counts as released.
    input.hold_only({Button::A, Button::Right});
    EXPECT_FALSE(input.pressed(Button::A));
    EXPECT_TRUE(input.held(Button::A));
    EXPECT_TRUE(input.pressed(Button::Right));
    EXPECT_TRUE(input.released(Button::Left));
    EXPECT_FALSE(input.held(Button::Left));

    // An empty set releases whatever was held before.
    input.hold_only({});
    EXPECT_EQ(input.all_pressed(), std::vector<Button>{});
    EXPECT_TRUE(input.released(Button::A));
    EXPECT_TRUE(input.released(Button::Right));
}
