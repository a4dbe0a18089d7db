/*
 * Exercises Settings, the class behind the game's settings.ini, from the text of the file to the
 * values, messages and bytes on disk. Table-driven tests feed a text to the constructor and
 * compare the values, the key and pad binds, and the messages it appends to the caller's vector.
 * Further tests change a setting, which edits the kept text in place, and compare that text. The
 * on-disk tests go through Settings::load and save, where an empty string from save means success
 * and anything else is the error to show. A last test runs ten thousand damaged files against
 * rules that must hold whatever the input.
 */
#include "input_audio/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/Mutator.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Button = Input::Button;
using namespace std::string_literals;

// Turns the code-to-button map round: it gathers the codes whose bound button is the one asked
// for. The result is sorted, so an expected list has to be written in scancode order, not in the
// order of the file. For "a = Left Ctrl, K" the list is K (14), then Left Ctrl (224).
std::vector<SDL_Scancode> keys_of(Settings const& settings, Button button) {
    std::vector<SDL_Scancode> keys;
    for (auto const& [code, bound] : settings.key_binds()) {
        if (bound == button) keys.push_back(static_cast<SDL_Scancode>(code));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// One row of the table for whole files: a text and what must come of it. The rows fill the fields
// by position, so a new field in the middle shifts the values of the rows below.
struct File {
    std::string name;
    std::string text;
    bool fullscreen;
    int music;
    int effects;
    // Compared with what keys_of returns for Button::A, so the codes stand in ascending order.
    std::vector<SDL_Scancode> jump_keys;
    // The messages, each as "settings.ini:LINE: ..." up to the first ';'.
    std::vector<std::string> messages;
};

// GoogleTest finds this function by the type of its argument and uses it to print a parameter.
// Without it a failure would dump the raw bytes of the struct instead of the case's name.
void PrintTo(File const& c, std::ostream* os) { *os << c.name; }

class SettingsFile : public testing::TestWithParam<File> {};

TEST_P(SettingsFile, GivesItsValuesAndOneMessagePerBadLine) {
    File const& c = GetParam();
    std::vector<std::string> messages;
    // The constructor takes the text, the name to put before the line numbers, and the vector that
    // receives the messages. Nothing on disk is touched, so the name need not exist.
    Settings const settings(c.text, "settings.ini", messages);
    EXPECT_EQ(settings.fullscreen(), c.fullscreen);
    EXPECT_EQ(settings.music_volume(), c.music);
    EXPECT_EQ(settings.effects_volume(), c.effects);
    EXPECT_EQ(keys_of(settings, Button::A), c.jump_keys);
    std::vector<std::string> heads;
    // Cuts the advice that follows the first ';', so the table states only the problem. A message
    // with no ';' stays whole, because find gives npos and substr then takes everything. The rows
    // of SettingsKeys compare the full messages.
    for (auto const& message : messages) heads.push_back(message.substr(0, message.find(';')));
    // Compares the whole list, so an extra message, a lost one or a change of order fails as well
    // as a wrong text.
    EXPECT_EQ(heads, c.messages);
    // Whatever else the file says, the text is kept as it was.
    EXPECT_EQ(settings.text(), c.text.empty() || c.text.back() == '\n' ? c.text : c.text + "\n");
}

// In scancode order, Z (29) before Space (44), to match the sorted result of keys_of.
std::vector<SDL_Scancode> const kDefaultJump = {SDL_SCANCODE_Z, SDL_SCANCODE_SPACE};

// Line numbers in the messages count from 1 and include blank and comment lines. The NUL case
// needs the s suffix, since a plain literal would end at its first NUL. A '#' starts a comment
// only at the start of a line or after white space: "a = Z,#" binds the key named '#', while "b =Z
// #X" binds just Z. That Z is then taken from a, which is left with the '#' key. In "m u #sic = 1"
// the '=' falls inside the comment, so the line has no value at all.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFile,
    testing::Values(
        File{"empty", "", false, 100, 100, kDefaultJump, {}},
        File{"everything",
             "[display]\nfullscreen = true\n[audio]\nmusic_volume = 40\neffects_volume=0\n"
             "[keys]\na = Left Ctrl, K\n",
             true,
             40,
             0,
             {SDL_SCANCODE_K, SDL_SCANCODE_LCTRL},
             {"settings.ini:7: K is x's by default"}},
        File{"case_spaces_and_crlf",
             "  [ Display ]\r\n  FullScreen\t=  On \r\n",
             true,
             100,
             100,
             kDefaultJump,
             {}},
        File{"unknown_entries_are_said_and_kept",
             "# mine\n; also mine\n[display]\nvsync = maybe\n[network]\nhost = x\n",
             false,
             100,
             100,
             kDefaultJump,
             {"settings.ini:4: unknown setting 'vsync' in [display]",
              "settings.ini:6: unknown setting 'host' in [network]"}},
        File{"misspelt_key_entry",
             "[keys]\njmp = Up\n",
             false,
             100,
             100,
             kDefaultJump,
             {"settings.ini:2: unknown setting 'jmp' in [keys]"}},
        File{"a_bad_key_keeps_the_good_ones",
             "[keys]\na = Blorp, Space\n",
             false,
             100,
             100,
             {SDL_SCANCODE_SPACE},
             {"settings.ini:2: no key is called 'Blorp'"}},
        File{"byte_order_mark",
             "\xEF\xBB\xBF[display]\nfullscreen = true\n",
             true,
             100,
             100,
             kDefaultJump,
             {}},
        File{"nul_bytes_lose_their_line_only",
             "[audio]\nmusic_volume = 5\0 0\neffects_volume = 7\n[keys]\na = Space\0, K\n"s,
             false,
             100,
             7,
             kDefaultJump,
             {"settings.ini:2: holds a NUL byte", "settings.ini:5: holds a NUL byte"}},
        File{"later_entry_wins",
             "[audio]\nmusic_volume = 10\nmusic_volume = 20\n",
             false,
             20,
             100,
             kDefaultJump,
             {}},
        File{"bad_lines_keep_defaults",
             "[display]\nfullscreen = sometimes\n[audio]\nmusic_volume = 101\n"
             "effects_volume = -5\nloud\n[keys\n[keys]\na = Hyperspace\nb =\n",
             false,
             100,
             100,
             kDefaultJump,
             {"settings.ini:2: fullscreen must be true or false, not 'sometimes'",
              "settings.ini:4: music_volume must be a whole number from 0 to 100, not '101'",
              "settings.ini:5: effects_volume must be a whole number from 0 to 100, not '-5'",
              "settings.ini:6: expected 'name = value'",
              "settings.ini:7: a section name must end with ']'",
              "settings.ini:9: no key is called 'Hyperspace'",
              "settings.ini:10: b needs at least one key"}},
        File{"entries_outside_their_section_are_unknown",
             "fullscreen = true\n[keys]\nmusic_volume = 5\n",
             false,
             100,
             100,
             kDefaultJump,
             {"settings.ini:1: unknown setting 'fullscreen' before any section",
              "settings.ini:3: unknown setting 'music_volume' in [keys]"}},
        File{"no_newline_at_the_end", "[audio]\nmusic_volume = 7", false, 7, 100, kDefaultJump, {}},
        File{"comments_after_values_and_sections",
             "[display]  # the window\nfullscreen = yes\t; on\n[audio] ;\nmusic_volume = 5 # low\n"
             "[keys]\na = Up   # jump on the up arrow\nup = W#x\n",
             true,
             5,
             100,
             {SDL_SCANCODE_UP},
             {"settings.ini:6: Up is up's by default", "settings.ini:7: no key is called 'W#x'"}},
        File{"comment_only_lines",
             "  # one\n\t; two\n#\n;[keys]\n",
             false,
             100,
             100,
             kDefaultJump,
             {}},
        File{"a_hash_inside_a_name_is_no_comment",
             "[keys]\nu#p = W\na = Z,#\nb =Z #X\nm u #sic = 1\n",
             false,
             100,
             100,
             {SDL_SCANCODE_NONUSHASH},
             {"settings.ini:2: unknown setting 'u#p' in [keys]",
              "settings.ini:4: Z is bound to both a (line 3) and b",
              "settings.ini:5: expected 'name = value'"}},
        File{"a_comment_that_takes_the_value",
             "[keys]\na = # Space\n[audio]\nmusic_volume = ;40\n",
             false,
             100,
             100,
             kDefaultJump,
             {"settings.ini:2: a needs at least one key",
              "settings.ini:4: music_volume must be a whole number from 0 to 100, not ''"}}),
    [](testing::TestParamInfo<File> const& info) { return info.param.name; });

// Ties the built-in defaults to the text written for a new player. The text is parsed again and
// must give the same binds without a message, so a default changed in one place and not in the
// other shows up here.
TEST(Settings, DefaultsAreTodaysBindingsWithF12ForScreenshots) {
    Settings const settings;
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_EQ(settings.music_volume(), 100);
    // Starts from a copy of the input code's own default table and adds the one bind that differs,
    // so a change to that table is followed without an edit here.
    Input::KeyBinds expected = Input::kDefaultKeyBinds;
    expected[SDL_SCANCODE_F12] = Button::Screenshot;
    EXPECT_EQ(settings.key_binds(), expected);
    EXPECT_EQ(settings.quit_keys(), std::vector<SDL_Scancode>{});

    // The file written for a new player reads back as the same settings, silently.
    std::vector<std::string> messages;
    Settings const again(settings.text(), "settings.ini", messages);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(again.key_binds(), expected);
    // The text names the keys in the order W, Up, although Up has the higher scancode only by
    // chance of the table; the match is on the exact spelling, and a failure prints the whole
    // text.
    EXPECT_NE(settings.text().find("up = W, Up\n"), std::string::npos) << settings.text();
    // The newline in front pins the match to the start of a line. The entry is written with no
    // value, and since reading the text back gave no messages, an empty quit is a valid entry.
    EXPECT_NE(settings.text().find("\nquit =\n"), std::string::npos) << settings.text();
    // The pad's too: jump on the right face button, nothing quits.
    EXPECT_EQ(settings.pad_binds(), Input::kDefaultPadBinds);
    EXPECT_EQ(again.pad_binds(), Input::kDefaultPadBinds);
    EXPECT_EQ(again.quit_pad_buttons(), std::vector<SDL_GameControllerButton>{});
    EXPECT_NE(settings.text().find("\nup = dpup\n"), std::string::npos) << settings.text();
    // The names on the left are the game's buttons and those on the right SDL's, so the game's a
    // sits on the controller's b and the other way round. The pad cases below depend on this
    // crossing.
    EXPECT_NE(settings.text().find("\na = b\nb = a\n"), std::string::npos) << settings.text();
}

using PadList = std::vector<SDL_GameControllerButton>;

// The pad's counterpart of keys_of, with the same sorting. Expected lists follow the order of
// SDL's enum, for example A before B and MISC1 before TOUCHPAD.
PadList pad_of(Settings const& settings, Button button) {
    PadList buttons;
    for (auto const& [code, bound] : settings.pad_binds()) {
        if (bound == button) buttons.push_back(static_cast<SDL_GameControllerButton>(code));
    }
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

// One row of the table for [pad]. Only the buttons named in the map are checked; one mapped to an
// empty list must have nothing bound to it, which is not the same as leaving it out.
struct Pad {
    std::string name;
    std::string text;
    // The buttons of the logical buttons the case is about.
    std::map<Button, PadList> buttons;
    // Compared directly with quit_pad_buttons, without a sort in the test, so the order that
    // Settings returns matters.
    PadList quit;
    std::vector<std::string> messages;
};

void PrintTo(Pad const& c, std::ostream* os) { *os << c.name; }

class SettingsPad : public testing::TestWithParam<Pad> {};

// [pad] binds controller buttons by SDL's names with the rules and the
// messages of [keys].
TEST_P(SettingsPad, BindsControllerButtonsAsKeysAreBound) {
    Pad const& c = GetParam();
    std::vector<std::string> messages;
    Settings const settings(c.text, "settings.ini", messages);
    // The loop checks just the buttons the row names. The number printed on failure is the enum
    // value of the logical button, as the case's name alone does not say which one was wrong.
    for (auto const& [button, buttons] : c.buttons) {
        EXPECT_EQ(pad_of(settings, button), buttons) << static_cast<int>(button);
    }
    EXPECT_EQ(settings.quit_pad_buttons(), c.quit);
    std::vector<std::string> heads;
    for (auto const& message : messages) heads.push_back(message.substr(0, message.find(';')));
    EXPECT_EQ(heads, c.messages);
    // The keys stay as they are.
    EXPECT_EQ(settings.key_binds(), Settings().key_binds());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPad,
    testing::Values(
        Pad{"jump_on_the_bottom_button",
            "[pad]\na = A, b   # jump on either\n",
            {{Button::A, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}}, {Button::B, {}}},
            {},
            {"settings.ini:2: a is b's by default", "settings.ini:2: b has no button left"}},
        Pad{"fullscreen_screenshot_and_quit",
            "[pad]\nfullscreen = leftstick\nscreenshot = RightStick\nquit = misc1, touchpad\n",
            {{Button::Fullscreen, {SDL_CONTROLLER_BUTTON_LEFTSTICK}},
             {Button::Screenshot, {SDL_CONTROLLER_BUTTON_RIGHTSTICK}}},
            {SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_TOUCHPAD},
            {}},
        Pad{"unknown_buttons",
            "[pad]\nx = triangle, y\ny = circle\nstart = Return\n",
            {{Button::X, {SDL_CONTROLLER_BUTTON_Y}}, {Button::Y, {SDL_CONTROLLER_BUTTON_X}}},
            {},
            {"settings.ini:2: no button is called 'triangle'",
             "settings.ini:3: no button is called 'circle'",
             "settings.ini:4: no button is called 'Return'"}},
        Pad{"a_button_bound_twice",
            "[pad]\nfullscreen = back\nquit = back\n",
            {{Button::Select, {}}, {Button::Fullscreen, {}}},
            {SDL_CONTROLLER_BUTTON_BACK},
            {"settings.ini:2: back is select's by default",
             "settings.ini:2: select has no button left",
             "settings.ini:3: back is bound to both fullscreen (line 2) and quit"}},
        Pad{"only_an_entry_with_no_default_may_be_empty",
            "[pad]\nscreenshot = leftstick\nscreenshot =\nup =\nup = #dpdown\n",
            {{Button::Screenshot, {}}, {Button::Up, {SDL_CONTROLLER_BUTTON_DPAD_UP}}},
            {},
            {"settings.ini:4: up needs at least one button",
             "settings.ini:5: up needs at least one button"}},
        Pad{"unknown_entry",
            "[pad]\njump = a\n[Pad]\nquit = start, start\n",
            {{Button::Start, {}}},
            {SDL_CONTROLLER_BUTTON_START},
            {"settings.ini:2: unknown setting 'jump' in [pad]",
             "settings.ini:4: start is start's by default",
             "settings.ini:4: start has no button left"}}),
    [](testing::TestParamInfo<Pad> const& info) { return info.param.name; });

// The table above cuts messages at the first ';', so the list of valid names after it would go
// unchecked there. Here that tail is looked for.
TEST(Settings, AnUnknownPadEntryNamesTheEntries) {
    std::vector<std::string> messages;
    Settings const settings("[pad]\njump = b\n", "settings.ini", messages);
    // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
    // is empty.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("(the buttons are up, down,"), std::string::npos) << messages[0];
}

using KeyList = std::vector<SDL_Scancode>;

// One row of the table for conflicts between keys. Its messages are full texts, with the part
// after ';', because that part says who keeps or loses what.
struct Keys {
    std::string name;
    std::string text;
    // The keys of the buttons the case is about.
    std::map<Button, KeyList> keys;
    // Held against quit_keys without a sort in the test. "quit = Escape, q" is expected as Q (20)
    // and then Escape (41), so Settings itself has to return the codes in ascending order.
    KeyList quit;
    std::vector<std::string> messages;
};

void PrintTo(Keys const& c, std::ostream* os) { *os << c.name; }

class SettingsKeys : public testing::TestWithParam<Keys> {};

TEST_P(SettingsKeys, GoToTheLaterLineAndNoButtonIsLeftWithoutAWord) {
    Keys const& c = GetParam();
    std::vector<std::string> messages;
    Settings const settings(c.text, "settings.ini", messages);
    // A row with an empty map checks no button and still checks the quit keys and the messages
    // below.
    for (auto const& [button, keys] : c.keys) {
        EXPECT_EQ(keys_of(settings, button), keys) << static_cast<int>(button);
    }
    EXPECT_EQ(settings.quit_keys(), c.quit);
    EXPECT_EQ(messages, c.messages);
}

// A key goes to the later line, and a button whose own line is left with nothing falls back to
// those of its defaults that are still free. With "up = W" and then "a = W", up loses W; of its
// defaults W and Up, only Up is free, so it keeps that. When "down = Up" stands between them, Up
// is gone too and up ends with no key. A swap gives no message, since both buttons have lines of
// their own. Quit has no default, so losing its key brings only the conflict message.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsKeys,
    testing::Values(
        Keys{"later_line_wins_and_the_loser_keeps_its_defaults",
             "[keys]\nup = W\na = W\n",
             {{Button::Up, {SDL_SCANCODE_UP}}, {Button::A, {SDL_SCANCODE_W}}},
             {},
             {"settings.ini:3: W is bound to both up (line 2) and a; the later line wins",
              "settings.ini:3: up has no key left; it keeps its default Up"}},
        Keys{"a_default_key_taken_is_said",
             "[keys]\na = W\n",
             {{Button::Up, {SDL_SCANCODE_UP}}, {Button::A, {SDL_SCANCODE_W}}},
             {},
             {"settings.ini:2: W is up's by default; a takes it"}},
        Keys{"a_swap_is_quiet",
             "[keys]\nup = Down\ndown = Up\n",
             {{Button::Up, {SDL_SCANCODE_DOWN}}, {Button::Down, {SDL_SCANCODE_UP}}},
             {},
             {}},
        Keys{"a_later_entry_replaces_the_earlier",
             "[keys]\nup = I\nup = O\n",
             {{Button::Up, {SDL_SCANCODE_O}}},
             {},
             {}},
        Keys{"the_only_key_given_away",
             "[keys]\na = Return\n",
             {{Button::Start, {}}, {Button::A, {SDL_SCANCODE_RETURN}}},
             {},
             {"settings.ini:2: Return is start's by default; a takes it",
              "settings.ini:2: start has no key left; give it one in [keys]"}},
        Keys{"every_default_key_given_away",
             "[keys]\nup = W\ndown = Up\na = W\n",
             {{Button::Up, {}}, {Button::Down, {SDL_SCANCODE_UP}}, {Button::A, {SDL_SCANCODE_W}}},
             {},
             {"settings.ini:4: W is bound to both up (line 2) and a; the later line wins",
              "settings.ini:4: up has no key left; give it one in [keys]"}},
        Keys{"quit_keys",
             "[keys]\nquit = Escape, q\n",
             {},
             {SDL_SCANCODE_Q, SDL_SCANCODE_ESCAPE},
             {}},
        Keys{"quit_unbound_again", "[keys]\nquit = Escape\nquit =\n", {}, {}, {}},
        Keys{"quit_takes_a_buttons_only_key",
             "[keys]\nquit = F\n",
             {{Button::Fullscreen, {}}},
             {SDL_SCANCODE_F},
             {"settings.ini:2: F is fullscreen's by default; quit takes it",
              "settings.ini:2: fullscreen has no key left; give it one in [keys]"}},
        Keys{"a_button_takes_quits_key",
             "[keys]\nquit = Escape\na = Escape\n",
             {{Button::A, {SDL_SCANCODE_ESCAPE}}},
             {},
             {"settings.ini:3: Escape is bound to both quit (line 2) and a; the later line wins"}}),
    [](testing::TestParamInfo<Keys> const& info) { return info.param.name; });

// Every button bound to W: the last one gets it, and every other one keeps
// the rest of its default keys, so the game can still be started and left.
TEST(Settings, EveryButtonOnOneKeyLeavesTheOthersTheirDefaults) {
    std::string text = "[keys]\n";
    // Writes one line per named button in the order of button_names, which also settles who wins:
    // each line takes W from the one before. Names that stand for Button::None are passed over.
    for (auto const& [name, button] : Settings::button_names()) {
        if (button != Button::None) text += name + " = W\n";
    }
    std::vector<std::string> messages;
    Settings const settings(text, "settings.ini", messages);
    // Help comes last in the text, so it is the one that ends up with W.
    EXPECT_EQ(keys_of(settings, Button::Help), KeyList{SDL_SCANCODE_W});
    EXPECT_EQ(keys_of(settings, Button::Screenshot), KeyList{SDL_SCANCODE_F12});
    EXPECT_EQ(keys_of(settings, Button::Up), KeyList{SDL_SCANCODE_UP});
    EXPECT_EQ(keys_of(settings, Button::Start), KeyList{SDL_SCANCODE_RETURN});
    EXPECT_EQ(keys_of(settings, Button::A), kDefaultJump);
    EXPECT_EQ(keys_of(settings, Button::Fullscreen), KeyList{SDL_SCANCODE_F});
    // Each button that lost W: who took it, and what it keeps.
    ASSERT_EQ(messages.size(), 28u);
    EXPECT_EQ(messages[0],
              "settings.ini:3: W is bound to both up (line 2) and down; the later line wins");
    EXPECT_EQ(messages[1], "settings.ini:3: up has no key left; it keeps its default Up");
    EXPECT_EQ(messages[25], "settings.ini:15: fullscreen has no key left; it keeps its default F");
    EXPECT_EQ(messages[27],
              "settings.ini:16: screenshot has no key left; it keeps its default F12");
}

// A line for a button replaces its defaults rather than adding to them: up drops both W and Up for
// I. Down has no line, so it keeps S and Down.
TEST(Settings, ABoundButtonLosesOnlyItsOwnDefaultKeys) {
    std::vector<std::string> messages;
    Settings const settings("[keys]\nup = I\n", "settings.ini", messages);
    EXPECT_EQ(keys_of(settings, Button::Up), std::vector<SDL_Scancode>{SDL_SCANCODE_I});
    EXPECT_EQ(keys_of(settings, Button::Down),
              (std::vector<SDL_Scancode>{SDL_SCANCODE_S, SDL_SCANCODE_DOWN}));
}

TEST(Settings, ChangingFullscreenRewritesOnlyItsLine) {
    std::vector<std::string> messages;
    // The value is one the reader rejects, followed by two spaces. The setter must still find the
    // line by its name, replace the value and drop the trailing spaces, while the unknown scale
    // stays.
    std::string const text =
        "# keep me\n[display]\nfullscreen = maybe  \nscale = 3\n[audio]\nmusic_volume = 1\n";
    Settings settings(text, "settings.ini", messages);
    settings.set_fullscreen(true);
    EXPECT_EQ(settings.text(),
              "# keep me\n[display]\nfullscreen = true\nscale = 3\n[audio]\nmusic_volume = 1\n");

    // An absent entry joins the end of its section, or a new section.
    Settings in_section("[display]\nscale = 3\n\n[audio]\n", "settings.ini", messages);
    // False is already the value in force, yet the entry is written out. It goes after the last
    // entry of [display] and before the blank line, so the gap between the sections stays.
    in_section.set_fullscreen(false);
    EXPECT_EQ(in_section.text(), "[display]\nscale = 3\nfullscreen = false\n\n[audio]\n");
    Settings no_section("# mine\n", "settings.ini", messages);
    no_section.set_fullscreen(true);
    EXPECT_EQ(no_section.text(), "# mine\n\n[display]\nfullscreen = true\n");
    // The second call must find the line that the first one added. If it did not, the text would
    // gain another entry or another section.
    no_section.set_fullscreen(false);
    EXPECT_EQ(no_section.text(), "# mine\n\n[display]\nfullscreen = false\n");

    // A rewritten line keeps its comment, in its column while there is room.
    Settings commented(
        "[display] # mine\nfullscreen = false        # F switches it\nwindow_size = 600x500 # "
        "last\n",
        "settings.ini", messages);
    commented.set_fullscreen(true);
    // The two lines show both sides of the column rule. Going from false to true makes the value
    // one character shorter, so the gap grows from 8 spaces to 9 and the comment stays put. Going
    // from 600x500 to 1500x1000 adds two characters where only one space is free, so one space is
    // kept and the comment moves right by two.
    commented.set_window_size({1500, 1000});
    EXPECT_EQ(commented.text(),
              "[display] # mine\nfullscreen = true         # F switches it\n"
              "window_size = 1500x1000 # last\n");

    // A byte order mark stays in front, and the first section is still found.
    Settings marked("\xEF\xBB\xBF[display]\nfullscreen = false\n", "settings.ini", messages);
    marked.set_fullscreen(true);
    EXPECT_EQ(marked.text(), "\xEF\xBB\xBF[display]\nfullscreen = true\n");
}

// Gives each test its own temporary folder, since GoogleTest builds a new fixture object for each
// one. Tests can therefore count the entries of the folder to find leftovers.
class SettingsOnDisk : public testing::Test {
protected:
    // Takes the file whole, newlines included, through its stream buffer. A file that cannot be
    // opened reads as an empty string, so a comparison with a text that is not empty also proves
    // that the file is there.
    static std::string read(fs::path const& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Has to be declared before root: members are initialised in the order of their declaration,
    // and root takes its value from this one.
    TempFolder folder;
    fs::path const& root = folder.path();
};

TEST_F(SettingsOnDisk, AMissingFileGivesDefaultsAndASaveCreatesItsFolders) {
    fs::path const file = root / "config/quelvane/settings.ini";
    std::vector<std::string> messages;
    // A file that is not there is the normal state of a first start, so load leaves messages empty
    // and returns the defaults.
    Settings settings = Settings::load(file, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings.text(), Settings().text());
    settings.set_fullscreen(true);
    // Neither config nor quelvane exists yet, so save has to make both folders before it can
    // write.
    EXPECT_EQ(settings.save(file), "");
    EXPECT_EQ(read(file), settings.text());
    EXPECT_TRUE(Settings::load(file, messages).fullscreen());
    // Nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(SettingsOnDisk, RewritingKeepsCommentsAndUnknownEntries) {
    fs::path const file = root / "settings.ini";
    // The stream is a temporary that closes at the end of this statement. That flushes the text to
    // disk before load opens the file.
    std::ofstream(file)
        << "# my notes\n[display]\nfullscreen = false\nshader = crt\n[mods]\nx = 1\n";
    std::vector<std::string> messages;
    Settings settings = Settings::load(file, messages);
    settings.set_fullscreen(true);
    ASSERT_EQ(settings.save(file), "");
    EXPECT_EQ(read(file),
              "# my notes\n[display]\nfullscreen = true\nshader = crt\n[mods]\nx = 1\n");
}

TEST_F(SettingsOnDisk, AFileWhereTheFolderShouldBeGivesOneLine) {
    // A regular file takes the name of a folder on the way, so the folders for the settings cannot
    // be made.
    std::ofstream(root / "config") << "not a folder";
    std::string const error = Settings().save(root / "config/quelvane/settings.ini");
    // rfind with a start of 0 can only match at the front, which makes it a test for the prefix.
    // The reason after the path comes from the system and is left open here.
    EXPECT_EQ(error.rfind("Cannot save settings to ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(SettingsOnDisk, AnUnwritableFolderGivesOneLineAndLeavesTheOldFileWhole) {
    // Permission bits do not hold the superuser back, so the save would succeed and the test would
    // fail for the wrong reason.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser can write anywhere";
    fs::path const file = root / "settings.ini";
    std::ofstream(file) << "[audio]\nmusic_volume = 30\n";
    // Read and execute still allow the file to be found and read, but nothing can be created or
    // renamed in the folder. The file itself stays writable, so the error expected below means
    // that save must not fall back to overwriting it in place, where a failure halfway would lose
    // the old text.
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> messages;
    Settings settings = Settings::load(file, messages);
    settings.set_fullscreen(true);
    std::string const error = settings.save(file);
    EXPECT_EQ(error.rfind("Cannot save settings to " + file.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(read(file), "[audio]\nmusic_volume = 30\n");
}

// The permissions and links a player set up survive the game's rewrite.
TEST_F(SettingsOnDisk, ARewriteKeepsTheFilesPermissions) {
    fs::path const file = root / "settings.ini";
    // chmod sets the bits exactly, whatever the umask. The text is put back in every round, so
    // each save has a real change to write.
    for (mode_t const mode : {0644, 0640, 0604, 0600}) {
        std::ofstream(file) << "[display]\nfullscreen = false\n";
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        std::vector<std::string> messages;
        Settings settings = Settings::load(file, messages);
        settings.set_fullscreen(true);
        ASSERT_EQ(settings.save(file), "");
        // The word struct is needed because stat is also the name of a function.
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        // The mask drops the file type from st_mode and leaves the permission bits with the set-id
        // and sticky bits, so one of those appearing would fail too.
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(read(file), "[display]\nfullscreen = true\n");
    }
    // A new file is made as any program makes one: readable under the umask.
    for (mode_t const mask : {022, 077}) {
        // The file must be gone, or save would carry over the old permissions instead of making a
        // new file.
        fs::remove(file);
        mode_t const previous = umask(mask);
        std::string const error = Settings().save(file);
        // The umask belongs to the whole process. It is put back before the ASSERT, which returns
        // from the test on failure and would otherwise leave the changed mask to later tests.
        umask(previous);
        ASSERT_EQ(error, "");
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        // 0666 without the bits of the mask: 022 gives 0644 and 077 gives 0600.
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST_F(SettingsOnDisk, ARewriteGoesThroughLinksToTheFileTheyLeadTo) {
    // settings.ini -> dotfiles/current.ini -> ../store/settings.ini (relative links).
    fs::create_directories(root / "config");
    fs::create_directories(root / "dotfiles");
    fs::create_directories(root / "store");
    fs::path const real = root / "store/settings.ini";
    std::ofstream(real) << "# mine\n[display]\nfullscreen = false\n";
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    // A relative link is resolved from the folder that holds the link, not from the current
    // directory. Code that follows the chain by hand has to start again from the new folder at
    // each step.
    fs::create_symlink("../store/settings.ini", root / "dotfiles/current.ini");
    fs::create_symlink("../dotfiles/current.ini", root / "config/settings.ini");
    fs::path const file = root / "config/settings.ini";

    std::vector<std::string> messages;
    Settings settings = Settings::load(file, messages);
    settings.set_fullscreen(true);
    ASSERT_EQ(settings.save(file), "");
    // Renaming a new file over the path as given would replace the link with a regular file and
    // leave the real one stale. So both links must still be links, and the change must show in
    // store.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(root / "dotfiles/current.ini"));
    EXPECT_EQ(read(real), "# mine\n[display]\nfullscreen = true\n");
    struct stat info {};
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "store"), fs::directory_iterator()), 1);

    // A link to a file not made yet makes it where the link leads.
    fs::create_symlink("../store/new.ini", root / "config/new.ini");
    ASSERT_EQ(Settings().save(root / "config/new.ini"), "");
    EXPECT_TRUE(fs::is_symlink(root / "config/new.ini"));
    EXPECT_EQ(read(root / "store/new.ini"), Settings().text());

    // A loop of links is an error, not a hang.
    fs::create_symlink("loop.ini", root / "config/loop.ini");
    std::string const error = Settings().save(root / "config/loop.ini");
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
}

// A file that is there but was not read (too large, not a regular file) is
// the player's, whatever it holds: rewriting it would lose it.
TEST_F(SettingsOnDisk, AFileThatCouldNotBeReadIsNeverReplaced) {
    fs::path const file = root / "settings.ini";
    std::ofstream(file) << "[display]\nfullscreen = false\n";
    // Growing the file fills it with zero bytes and leaves it one byte over the limit, so load
    // must refuse it although it starts with valid lines.
    fs::resize_file(file, Settings::kMaxFileSize + 1);
    std::vector<std::string> messages;
    Settings large = Settings::load(file, messages);
    large.set_fullscreen(true);
    // The object returned by load has to remember that a file was there and could not be read. Its
    // text holds only the defaults and the change, and saving that would wipe out the player's
    // file.
    EXPECT_EQ(large.save(file), "Cannot save settings to " + file.string() +
                                    ": it could not be read, so it is left as it is");
    EXPECT_EQ(fs::file_size(file), Settings::kMaxFileSize + 1);

    // Not there when read, a FIFO when written: left alone too.
    fs::path const later = root / "later.ini";
    Settings missing = Settings::load(later, messages);
    // Opening a FIFO for writing blocks until someone reads from it, so save has to look at the
    // type at the time of writing and not rely on what load saw.
    ASSERT_EQ(mkfifo(later.c_str(), 0600), 0);
    EXPECT_EQ(missing.save(later),
              "Cannot save settings to " + later.string() + ": not a regular file");
    EXPECT_TRUE(fs::is_fifo(later));
    // The two entries are settings.ini and the FIFO; a temporary file left by either refused save
    // would make a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);
}

// A rewrite that would take the file past what the game reads is refused,
// so that the player's settings never stop applying; up to the limit, it is
// written and read back.
TEST_F(SettingsOnDisk, ARewriteNeverWritesAFileTheGameWouldRefuseToRead) {
    fs::path const file = root / "settings.ini";
    std::vector<std::string> messages;
    // The open "# " turns the filler added below into one long comment, which brings the file to
    // size without giving a message.
    std::string const head = Settings().text() + "# ";
    Settings probe(head + "\n", "settings.ini", messages);
    probe.set_window_size({1024, 896});
    // Measures how many bytes the new window size adds to the text, so the test does not depend on
    // how the default entry is written. The 1 is the newline that the probe text has after head.
    std::size_t const growth = probe.text().size() - head.size() - 1;
    for (std::size_t const over : {0u, 1u}) {
        // The sum comes to kMaxFileSize - growth + over, counting the final newline. The rewrite
        // adds growth, so the saved file would be exactly at the limit of 1048576 bytes in the
        // first round and one byte past it in the second. Both files are within the limit when
        // loaded.
        std::string const text =
            head + std::string(Settings::kMaxFileSize - growth - head.size() - 1 + over, 'x') +
            "\n";
        std::ofstream(file, std::ios::binary) << text;
        Settings settings = Settings::load(file, messages);
        // What follows << is evaluated only when the assertion fails, so messages[0] is not read
        // from an empty vector.
        ASSERT_TRUE(messages.empty()) << messages[0];
        settings.set_window_size({1024, 896});
        std::string const error = settings.save(file);
        if (over == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(fs::file_size(file), Settings::kMaxFileSize);
            EXPECT_EQ(Settings::load(file, messages).window_size().x, 1024);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(error, "Cannot save settings to " + file.string() +
                                 ": it would be 1048577 bytes, over the limit of 1048576 the "
                                 "game reads, so it is left as it is");
            // The refused save must leave the bytes as they were, with the old window size, and
            // the next check finds no temporary file beside them.
            EXPECT_EQ(read(file), text);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    }
}

// A file-size limit is said as a full disk is, and the old file stays whole.
TEST_F(SettingsOnDisk, AFileSizeLimitIsOneLineAndLeavesTheOldFileWhole) {
    fs::path const file = root / "settings.ini";
    std::ofstream(file) << "[audio]\nmusic_volume = 30\n";
    std::vector<std::string> messages;
    Settings settings = Settings::load(file, messages);
    settings.set_fullscreen(true);
    // The old text is 26 bytes. The change adds a blank line, [display] and its entry, 29 bytes
    // more, so the new text of 55 crosses the limit of 40. By default the system ends a process
    // with a signal when it writes past such a limit, so a status of 0 shows that the write came
    // back as an error instead.
    LimitedRun const run = with_file_size_limit(40, [&] {
        // The error is printed so that it comes back in run.out, where it is compared with the
        // full expected line.
        std::fputs(settings.save(file).c_str(), stdout);
        return 0;
    });
    EXPECT_EQ(run.status, 0) << "a write past the limit must fail, not kill";
    EXPECT_EQ(run.out, "Cannot save settings to " + file.string() + ": File too large");
    EXPECT_EQ(read(file), "[audio]\nmusic_volume = 30\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// A file of a thousand bad lines, the first of them quoting a terminal
// escape: the first few lines, escaped, and a count of the rest.
TEST_F(SettingsOnDisk, ManyBadLinesGiveAFewEscapedLinesAndACount) {
    fs::path const file = root / "settings.ini";
    std::string text = "\x1b[31mred = 1\n";
    for (int line = 0; line < 999; ++line) text += "garbage\n";
    std::ofstream(file) << text;
    std::vector<std::string> messages;
    Settings const settings = Settings::load(file, messages);
    // A thousand bad lines give five messages and then a sixth with the count of the rest: 1000 -
    // 5 = 995. The cap belongs to load; the constructor gave all 28 messages in the test with
    // every button on W.
    ASSERT_EQ(messages.size(), 6u);
    // The doubled backslash makes the expected message hold the four visible characters \x1b in
    // place of the escape byte. The kept text, compared at the end, still has the raw byte.
    EXPECT_EQ(messages[0], file.string() +
                               ":1: unknown setting '\\x1b[31mred' before any section; kept in "
                               "the file but not used");
    EXPECT_EQ(messages[4], file.string() + ":5: expected 'name = value'; the line is ignored");
    EXPECT_EQ(messages[5], file.string() + ": 995 more messages not shown");
    EXPECT_EQ(settings.text(), text);
}

// One row of the table for paths that are not plain readable files. The state is built by a
// function, since a FIFO, a link or a folder cannot be given as a text.
struct Special {
    std::string name;
    std::function<void(fs::path const& file)> make;
    // The message after "PATH: cannot be read: ", empty for none.
    std::string reason;
};

void PrintTo(Special const& c, std::ostream* os) { *os << c.name; }

class SpecialSettingsFile : public testing::TestWithParam<Special> {};

// None of these may block or fill the memory: one line, then the defaults.
TEST_P(SpecialSettingsFile, GivesOneLineAndTheDefaults) {
    Special const& c = GetParam();
    TempFolder folder;
    fs::path const file = folder.path() / "settings.ini";
    c.make(file);
    std::vector<std::string> messages;
    Settings const settings = Settings::load(file, messages);
    // Holds for the file that is too large as well: it begins with "fullscreen = true", and none
    // of it may be used.
    EXPECT_EQ(settings.text(), Settings().text());
    std::vector<std::string> expected;
    // A file that is not there is no problem to report, so its row has an empty reason and expects
    // no messages.
    if (!c.reason.empty())
        expected.push_back(file.string() + ": cannot be read: " + c.reason +
                           "; using the defaults");
    EXPECT_EQ(messages, expected);
}

// The reasons tell the kinds apart, and a link is judged by what it leads to, hence "a device" for
// /dev/zero. That device never ends, so its size or type has to be settled before reading. The
// last file is one byte past 1048576 and takes little disk space, as it is extended without being
// written.
INSTANTIATE_TEST_SUITE_P(
    Settings, SpecialSettingsFile,
    testing::Values(Special{"missing", [](fs::path const&) {}, ""},
                    Special{"fifo",
                            [](fs::path const& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                            "not a regular file (a FIFO)"},
                    Special{"link_to_dev_zero",
                            [](fs::path const& f) { fs::create_symlink("/dev/zero", f); },
                            "not a regular file (a device)"},
                    Special{"folder", [](fs::path const& f) { fs::create_directory(f); },
                            "not a regular file (a folder)"},
                    Special{"sparse_one_byte_too_large",
                            [](fs::path const& f) {
                                std::ofstream(f) << "[display]\nfullscreen = true\n";
                                fs::resize_file(f, Settings::kMaxFileSize + 1);
                            },
                            "too large (1048577 bytes; the limit is 1048576)"}),
    [](testing::TestParamInfo<Special> const& info) { return info.param.name; });

// The counterpart of the link to a device: a link as such is no reason to refuse, as long as a
// regular file is at its end.
TEST_F(SettingsOnDisk, ALinkToAFileIsReadThroughIt) {
    std::ofstream(root / "real.ini") << "[display]\nfullscreen = true\n";
    fs::create_symlink("real.ini", root / "settings.ini");
    std::vector<std::string> messages;
    EXPECT_TRUE(Settings::load(root / "settings.ini", messages).fullscreen());
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// The text a reader keeps of `bytes`: every line, each ending in a newline.
std::string kept_text(std::string const& bytes) {
    std::string const mark = "\xEF\xBB\xBF";
    // Leaves a byte order mark out of the count, so a file with nothing else in it has no line and
    // gains no newline. "a" becomes "a" with a newline, while an empty text or a lone mark stays
    // as it is.
    std::size_t const body = bytes.rfind(mark, 0) == 0 ? mark.size() : 0;
    bool const open_end = bytes.size() > body && bytes.back() != '\n';
    return open_end ? bytes + "\n" : bytes;
}

// Mutations of the game's own file with a few additions, words of the file
// put anywhere among them. Whatever comes of it reads without a crash,
// keeps its text, says each problem in one line naming a real line, leaves
// no button without a key unsaid, and reads the same again after a rewrite.
TEST(Settings, TenThousandMutatedFilesReadAsTheySay) {
    // "quit = misc1" has no section line before it, so it joins whichever section the default text
    // ends with. The second [keys] and the unknown [mods] make sure that repeated and foreign
    // sections are among what gets damaged.
    std::string const good =
        "\xEF\xBB\xBF" + Settings().text() +
        "quit = misc1\n[keys]\nquit = Escape\na = W, Space # mine\n# note\n[mods]\nx = 1\n";
    Mutator mutator(
        20261215, {"[keys]", "[display]", "=", ",", "\n", "quit", "up", "W", "Return",
                   "\xEF\xBB\xBF", "\r\n", "fullscreen", "true", " #", " ;", "[pad]", "dpup", "b"});
    std::map<std::string, int> seen;  // messages of each kind
    for (int round = 0; round < 10000; ++round) {
        std::string const bytes = mutator.damaged(good, 6);
        std::vector<std::string> messages;
        Settings settings(bytes, "settings.ini", messages);
        std::string const text = settings.text();
        // ASSERT ends the test at the first bad round, and the round number tells which file it
        // was.
        ASSERT_EQ(text, kept_text(bytes)) << round;
        // Each kept line ends in a newline, so counting newlines counts lines. This is the highest
        // line number a message may name.
        auto const lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        for (auto const& message : messages) {
            ASSERT_EQ(message.rfind("settings.ini:", 0), 0u) << round << ": " << message;
            // "settings.ini:" is 13 characters long, so the number starts there; stoul stops at
            // the colon after it and throws if there is no digit.
            std::size_t const line = std::stoul(message.substr(13));
            ASSERT_GE(line, 1u) << round << ": " << message;
            ASSERT_LE(line, lines) << round << ": " << message;
            // The length is given so that the NUL becomes part of the searched set; without it the
            // string would end after the newline. A damaged name quoted raw in a message would be
            // caught here.
            ASSERT_EQ(message.find_first_of(std::string("\n\0", 2)), std::string::npos) << round;
        }
        for (auto const& [name, button] : Settings::button_names()) {
            // A button that still has a key needs no message. One without must be named in a
            // message that asks for a key, or the player would not learn why it does nothing.
            if (button == Button::None || !keys_of(settings, button).empty()) continue;
            std::string const said = name + " has no key left; give it one in [keys]";
            ASSERT_TRUE(std::any_of(
                messages.begin(), messages.end(),
                [&](std::string const& m) { return m.find(said) != std::string::npos; }))
                << round << ": " << name;
        }
        for (auto const& [name, button] : Settings::button_names()) {
            // On the pad, an entry without a default, such as screenshot, may be empty, so only
            // buttons found in the default table must be reported. The lambda copies button into a
            // capture of its own because C++17 does not let a structured binding be captured
            // directly.
            bool const has_default =
                std::any_of(Input::kDefaultPadBinds.begin(), Input::kDefaultPadBinds.end(),
                            [button = button](auto const& bind) { return bind.second == button; });
            if (!has_default || !pad_of(settings, button).empty()) continue;
            std::string const said = name + " has no button left; give it one in [pad]";
            ASSERT_TRUE(std::any_of(
                messages.begin(), messages.end(),
                [&](std::string const& m) { return m.find(said) != std::string::npos; }))
                << round << ": " << name;
        }
        for (SDL_Scancode const code : settings.quit_keys()) {
            // A code that quits must not also press a button, or one press would do both. The
            // pad's codes follow the same rule below.
            ASSERT_EQ(settings.key_binds().count(code), 0u) << round;
        }
        for (SDL_GameControllerButton const code : settings.quit_pad_buttons()) {
            ASSERT_EQ(settings.pad_binds().count(code), 0u) << round;
        }
        for (auto const& message : messages) {
            for (char const* kind : {"bound to both", "give it one", "it keeps its default"})
                if (message.find(kind) != std::string::npos) ++seen[kind];
        }
        ASSERT_GE(settings.music_volume(), 0);
        ASSERT_LE(settings.music_volume(), Settings::kMaxVolume);

        // Read again, it says the same; rewritten, only full-screen changes.
        std::vector<std::string> again_messages;
        // Reading the kept text must give the same messages with the same line numbers, so the
        // newline added at an open end changes nothing.
        Settings const again(settings.text(), "settings.ini", again_messages);
        ASSERT_EQ(again_messages, messages) << round;
        settings.set_fullscreen(!settings.fullscreen());
        // Appends to the same vector, whose earlier content has already been compared. The new
        // messages are not compared, since a rewrite may insert a line and move the numbers after
        // it.
        Settings const rewritten(settings.text(), "settings.ini", again_messages);
        ASSERT_EQ(rewritten.fullscreen(), settings.fullscreen()) << round;
        ASSERT_EQ(rewritten.key_binds(), again.key_binds()) << round;
        ASSERT_EQ(rewritten.quit_keys(), again.quit_keys()) << round;
        ASSERT_EQ(rewritten.pad_binds(), again.pad_binds()) << round;
        ASSERT_EQ(rewritten.music_volume(), again.music_volume()) << round;
    }
    // The damage reaches the rules for keys bound twice and buttons left bare.
    EXPECT_GT(seen["bound to both"], 100);
    EXPECT_GT(seen["give it one"], 10);
    EXPECT_GT(seen["it keeps its default"], 10);
}

}  // namespace
