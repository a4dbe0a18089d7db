#include "engine/CommandLine.h"
#include "input_audio/ControlTable.h"
#include "input_audio/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The option table, the control table and the settings' key names are the
// one source: --help, the manual page and the README must each name every
// option, control and key entry as they do, and the README's example
// settings must read as written.
namespace {

std::string read(std::string const& path) {
    // A file that cannot be opened gives an empty string, not an error, which is why the option
    // test asserts that both texts are non-empty before searching them.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
}

// In the manual page an entry is set in bold, as `.B name`, `.BR name ,` or inline.
bool bold_in_manual(std::string const& manual, std::string const& word) {
    // The newline or space after the word keeps a longer name from matching: "up" is not found in
    // ".B upper".
    return contains(manual, "\n.B " + word + "\n") || contains(manual, "\n.BR " + word + " ") ||
           contains(manual, "\\fB" + word + "\\fR");
}

// What the game itself prints for --help.
std::string game_help() {
    std::unique_ptr<FILE, decltype(&pclose)> const game(
        popen((std::string("'") + QUELVANE_BINARY + "' --help").c_str(), "r"), &pclose);
    if (!game) return {};
    std::string text;
    char block[4096];
    for (std::size_t n = 0; (n = std::fread(block, 1, sizeof block, game.get())) > 0;)
        text.append(block, n);
    return text;
}

// Runs of spaces and line breaks as one space, as a reader sees wrapped text.
std::string flowed(std::string const& text) {
    std::string out;
    for (char const c : text) {
        bool const space = c == ' ' || c == '\n';
        if (space && !out.empty() && out.back() == ' ') continue;
        out += space ? ' ' : c;
    }
    return out;
}

// The indented block after the README's "### Settings": the example file.
std::string readme_settings_example(std::string const& readme) {
    std::istringstream in(readme.substr(readme.find("### Settings")));
    std::string line;
    std::string block;
    bool inside = false;
    while (std::getline(in, line)) {
        bool const indented = line.rfind("    ", 0) == 0;
        if (indented) {
            inside = true;
            block += line.substr(4) + "\n";
        } else if (inside && !line.empty()) {
            break;
        } else if (inside) {
            block += "\n";
        }
    }
    return block;
}

TEST(Documentation, TheReadmesSettingsExampleReadsAsItSays) {
    std::string const example = readme_settings_example(read("README.md"));
    ASSERT_NE(example.find("[keys]"), std::string::npos) << example;
    ASSERT_NE(example.find("[pad]"), std::string::npos) << example;
    std::vector<std::string> messages;
    Settings const settings(example, "settings.ini", messages);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(settings.quit_keys(), std::vector<SDL_Scancode>{SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(settings.window_size().x, 1500);
    EXPECT_EQ(settings.window_size().y, 1000);
    EXPECT_EQ(settings.key_binds().at(SDL_SCANCODE_SPACE), Input::Button::A);
    EXPECT_EQ(settings.pad_binds().at(SDL_CONTROLLER_BUTTON_B), Input::Button::A);
    EXPECT_EQ(settings.pad_binds().at(SDL_CONTROLLER_BUTTON_LEFTSTICK), Input::Button::Fullscreen);
    EXPECT_EQ(settings.quit_pad_buttons(),
              std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_MISC1});
}

// Every control with its default keys and buttons, in the game's --help,
// the README's table and the manual page's CONTROLS, and what each says
// beside them.
TEST(Documentation, HelpManualAndReadmeListEveryControlAsTheGameHasIt) {
    std::string const help = game_help();
    std::string const manual = read("dist/quelvane.6");
    std::string const readme = read("README.md");
    EXPECT_NE(help.find(ControlTable::help_text()), std::string::npos) << help;
    for (auto const& control : ControlTable::controls()) {
        SCOPED_TRACE(control.action);
        EXPECT_TRUE(contains(readme, "\n" + ControlTable::readme_row(control) + "\n"));
        EXPECT_TRUE(contains(manual, ControlTable::manual_entry(control)));
    }
    for (std::string const& text : {flowed(manual), flowed(readme)}) {
        EXPECT_TRUE(contains(text, ControlTable::kShipNote));
        EXPECT_TRUE(contains(text, ControlTable::kPlaceNote));
    }
}

TEST(Documentation, HelpManualAndReadmeNameEveryOption) {
    std::string const help = CommandLine::usage("quelvane");
    std::string const manual = read("dist/quelvane.6");
    std::string const readme = read("README.md");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    for (auto const& option : CommandLine::options()) {
        SCOPED_TRACE(option.name);
        EXPECT_TRUE(contains(help, "--" + option.name));
        EXPECT_TRUE(contains(manual, "\\-\\-" + option.name));
        // An option without a value must close its backtick right after the name; one with a value
        // must continue with "=", as in `--seed=.
        EXPECT_TRUE(
            contains(readme, "`--" + option.name + (option.value_name.empty() ? "`" : "=")));
        if (option.short_name != '\0') {
            // Built as a std::string because "-" plus a char would be pointer arithmetic.
            std::string const short_form = std::string("-") + option.short_name;
            EXPECT_TRUE(contains(help, short_form + ", --" + option.name));
            EXPECT_TRUE(contains(manual, "\\" + short_form));
            EXPECT_TRUE(contains(readme, "`" + short_form + "`"));
        }
        if (!option.value_name.empty()) {
            // Both ways of giving the value.
            EXPECT_TRUE(contains(readme, "`--" + option.name + " " + option.value_name + "`"));
        }
    }
    // The quote is part of the manual's source, where it keeps the space before N inside a macro
    // argument.
    EXPECT_TRUE(contains(manual, "\\-\\-seed \" N"));
    EXPECT_TRUE(contains(help, "--seed N"));
}

TEST(Documentation, HelpSaysHowToQuitAndWhatTheKeysDo) {
    std::string const help = flowed(game_help());
    for (char const* part : {"switch between full-screen", "save a screenshot", "Alt+F4",
                             "quit in [keys] or [pad]", "settings.ini"}) {
        EXPECT_TRUE(contains(help, part)) << part;
    }
    std::string const manual = read("dist/quelvane.6");
    std::string const readme = read("README.md");
    for (std::string const& text : {manual, readme}) EXPECT_TRUE(contains(text, "Alt+F4"));
    EXPECT_TRUE(contains(manual, ".SH SEE ALSO"));
}

TEST(Documentation, ManualAndReadmeNameEveryKeyEntry) {
    std::string const manual = read("dist/quelvane.6");
    std::string const readme = read("README.md");
    for (auto const& name : Settings::key_entries()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(bold_in_manual(manual, name));
        EXPECT_TRUE(contains(readme, "`" + name + "`"));
    }
    EXPECT_TRUE(contains(manual, "\n.B [pad]\n"));
    EXPECT_TRUE(contains(readme, "`[pad]`"));
}

}  // namespace
