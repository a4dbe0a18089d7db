#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game's command line in the GNU style: long options, each either a flag
// or taking a value as "--name=value" or "--name value". Parsing is pure: the
// caller decides what to print and with which status to exit.
class CommandLine {
public:
    // What the command line asked for; an unset field means "as configured".
    struct Options {
        bool help = false;
        bool version = false;
        std::optional<bool> fullscreen;
        std::optional<unsigned int> seed;
        std::optional<std::string> record;
        std::optional<std::string> replay;
        bool fast = false;
    };

    // One option the game understands. `value_name` is empty for a flag;
    // `apply` stores the option (and its value) in the options and returns
    // an error message for a bad value, or an empty string.
    struct Option {
        std::string name;
        char short_name;
        std::string value_name;
        std::string help;
        std::function<std::string(Options&, std::string const&)> apply;
    };

    struct Result {
        Options options;
        // Empty when the command line was understood.
        std::string error;
    };

    static std::vector<Option> const& options();

    // `arguments` excludes the program name.
    static Result parse(std::vector<std::string> const& arguments);
    static Result parse(int argc, char const* const* argv);

    // The text of --help, for `program` (the name the game was started by),
    // with `controls` listing what the keys and buttons do.
    static std::string usage(std::string const& program, std::string const& controls = "");
    // The text of --version.
    static std::string version();

    // Exit statuses, as GNU programs use them.
    static constexpr int kExitUsage = 2;
};
