/*
 * Compares the option table and the key names with the help text, the manual page and the README
 * by plain substring search. The help text comes from CommandLine::usage, while the other two are
 * read from disk by relative path, so the tests must run from the folder that holds README.md and
 * dist/. Each loop takes its names from the program's own tables, so a new option or key entry
 * fails here until it is documented.
 */
#include "engine/CommandLine.h"
#include "input_audio/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The option table and the settings' key names are the one source: --help,
// the manual page and the README must each name every option and key entry.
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
    std::string const help = CommandLine::usage("quelvane");
    for (char const* part : {"F switches full-screen", "F12 saves a screenshot", "Alt+F4",
                             "quit in [keys]", "settings.ini"}) {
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
    for (auto const& [name, button] : Settings::button_names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(bold_in_manual(manual, name));
        EXPECT_TRUE(contains(readme, "`" + name + "`"));
    }
}

}  // namespace
