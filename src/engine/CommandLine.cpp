/*
 * Turns the program's arguments into a set of options or one error message, and builds the help
 * and version texts. One static table drives both sides: the parser looks each option up in it and
 * runs that entry's action, and the help text walks it in order, so a new entry is parsed and
 * listed without further changes. Parsing stops at the first error. Nothing here prints or exits;
 * the results go back to the caller.
 */
#include "engine/CommandLine.h"

#include "engine/UnsignedNumber.h"

#include <cstdint>

#ifndef QUELVANE_VERSION
// Used only when the build defines no version; a definition must be a string literal or something
// else that can be appended to a std::string.
#define QUELVANE_VERSION "unknown"
#endif

namespace {

// The action of a flag: stores `value` in `field`.
template <typename Field, typename Value>
std::function<std::string(CommandLine::Options&, std::string const&)> store(
    Field CommandLine::Options::*field, Value value) {
    // The field and value are captured by copy because the action outlives this call inside the
    // static table. The argument text is ignored, as a flag has none.
    return [field, value](CommandLine::Options& options, std::string const&) {
        options.*field = value;
        return std::string();
    };
}

// The action of an option that names a file: stores the name in `field`.
std::function<std::string(CommandLine::Options&, std::string const&)> store_file(
    std::optional<std::string> CommandLine::Options::*field) {
    return [field](CommandLine::Options& options, std::string const& value) {
        // Catches "--record=" and an empty separate argument; the parser puts this text after
        // "invalid value '' for --record: ".
        if (value.empty()) return std::string("is empty");
        options.*field = value;
        return std::string();
    };
}

// The result points into the static table, so it stays valid after the call; null means no such
// option.
CommandLine::Option const* find_long(std::string const& name) {
    for (auto const& option : CommandLine::options()) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

CommandLine::Option const* find_short(char name) {
    for (auto const& option : CommandLine::options()) {
        // '\0' marks an option without a short form, so it must not match even if the name sought
        // is itself '\0'.
        if (option.short_name != '\0' && option.short_name == name) return &option;
    }
    return nullptr;
}

}  // namespace

std::vector<CommandLine::Option> const& CommandLine::options() {
    // Listed in the order --help shows them.
    static std::vector<Option> const table = {
        {"fullscreen", '\0', "", "start in full-screen mode", store(&Options::fullscreen, true)},
        {"window", '\0', "", "start in a window", store(&Options::fullscreen, false)},
        {"seed", '\0', "N", "start from seed N (0 to 4294967295): the same planets again",
         [](Options& options, std::string const& value) {
             std::uint64_t seed = 0;
             std::string error = parse_unsigned(value, 0, UINT32_MAX, seed);
             // The seed is stored only when parsing gave no error, so a bad value leaves the field
             // unset.
             if (error.empty()) options.seed = static_cast<unsigned int>(seed);
             return error;
         }},
        {"record", '\0', "FILE", "record the game's seed and every frame's input to FILE",
         store_file(&Options::record)},
        {"replay", '\0', "FILE", "play the game recorded in FILE, then print its digest",
         store_file(&Options::replay)},
        {"fast", '\0', "", "with --replay: as fast as possible, without a window",
         store(&Options::fast, true)},
        {"help", 'h', "", "show this help and exit", store(&Options::help, true)},
        {"version", '\0', "", "show the version and exit", store(&Options::version, true)},
    };
    return table;
}

CommandLine::Result CommandLine::parse(std::vector<std::string> const& arguments) {
    // After an error the options handled before it remain set here, so callers must look at the
    // error first.
    Result result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size())
                result.error = "unexpected argument '" + arguments[i + 1] + "'";
            return result;
        }
        Option const* option = nullptr;
        std::string shown;
        std::optional<std::string> attached;
        if (argument.rfind("--", 0) == 0) {
            std::size_t const equals = argument.find('=');
            // For "--seed=42" the '=' is at 6, so 4 characters from position 2 give "seed" and the
            // rest gives "42". Without '=', npos as the length takes everything after the dashes.
            // Only the first '=' splits, so a file name may contain more.
            std::string const name =
                argument.substr(2, equals == std::string::npos ? equals : equals - 2);
            if (equals != std::string::npos) attached = argument.substr(equals + 1);
            option = find_long(name);
            shown = "--" + name;
            if (option == nullptr) {
                result.error = "unrecognized option '" + shown + "'";
                return result;
            }
        } else if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
            // Short options are taken one at a time: "-h" gets here, while "-hx" or a lone "-" is
            // an unexpected argument.
            option = find_short(argument[1]);
            shown = argument;
            if (option == nullptr) {
                result.error = "invalid option -- '" + argument.substr(1) + "'";
                return result;
            }
        } else {
            result.error = "unexpected argument '" + argument + "'";
            return result;
        }

        std::string value;
        if (option->value_name.empty()) {
            // Tests whether a value was attached, not whether it has text, so "--help=" is refused
            // too.
            if (attached) {
                result.error = "option '" + shown + "' doesn't allow an argument";
                return result;
            }
        } else if (attached) {
            value = *attached;
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, so "--record --fast" names a file
            // "--fast". Advancing i keeps the loop from reading the value again as an option.
            value = arguments[++i];
        } else {
            result.error = "option '" + shown + "' requires an argument";
            return result;
        }
        // Actions run in command-line order, so a later option overrides an earlier one:
        // "--fullscreen --window" ends with fullscreen false.
        std::string const error = option->apply(result.options, value);
        if (!error.empty()) {
            result.error = "invalid value '" + value + "' for " + shown + ": " + error;
            return result;
        }
    }
    // Combinations are checked after the loop so that the order of the options doesn't matter.
    // Only the first conflict found is reported.
    Options const& options = result.options;
    if (options.record && options.replay) {
        result.error = "--record and --replay cannot be used together";
    } else if (options.replay && options.seed) {
        result.error = "--seed cannot be used with --replay: a replay holds its own seed";
    } else if (options.fast && !options.replay) {
        result.error = "--fast works only with --replay";
    }
    return result;
}

CommandLine::Result CommandLine::parse(int argc, char const* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments);
}

std::string CommandLine::usage(std::string const& program, std::string const& controls) {
    std::string text = "Usage: " + program + " [OPTION]...\n";
    text += "Explore planets on foot and collect the crystals your ship needs.\n\nOptions:\n";
    // Help texts start in one column; 2 + 24 characters leave room for the longest option.
    constexpr std::size_t kHelpColumn = 26;
    for (auto const& option : options()) {
        std::string line = "  ";
        // Both branches add four characters, which lines up the long names whether or not there is
        // a short one.
        line += option.short_name != '\0' ? std::string("-") + option.short_name + ", " : "    ";
        line += "--" + option.name;
        if (!option.value_name.empty()) line += "=" + option.value_name;
        // "--record=FILE" makes a line of 2 + 4 + 13 = 19 characters, so 7 spaces follow. A line
        // of 26 or more gets two spaces, which also keeps the unsigned subtraction from wrapping.
        line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
        text += line + option.help + "\n";
    }
    text += "\nAn option's value follows it as --seed=N or as --seed N.\n";
    if (!controls.empty()) text += "\n" + controls;
    text +=
        "\nTo quit, close the window or press Alt+F4, or the key or controller button you\n"
        "bind to quit in [keys] or [pad]. Screenshots go to ~/Pictures/Quelvane.\n"
        "Settings, keys and buttons are kept in ~/.config/quelvane/settings.ini\n"
        "($XDG_CONFIG_HOME).\n";
    return text;
}

std::string CommandLine::version() {
    // The first operand must be a std::string, since + cannot join two string literals.
    return std::string("Quelvane ") + QUELVANE_VERSION +
           "\nThis is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
