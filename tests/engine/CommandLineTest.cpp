/*
 * Runs argument lists through CommandLine::parse and compares what comes back with literal
 * expectations. Three tables drive it: lists that give plain options, lists that are refused with
 * an error, and lists that name record and replay files. A result carries the options and an error
 * text side by side, and an empty text means success, so the tests of accepted lists check the
 * error before they look at the options. The last test holds the usage text against the parser's
 * own option list and covers the overload that takes argc and argv.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Good {
    std::string name;
    std::vector<std::string> arguments;
    bool help;
    bool version;
    // Three states: no value when neither mode option was given, true after --fullscreen, false
    // after --window.
    std::optional<bool> fullscreen;
    // Optional so that --seed=0 stays distinct from no seed at all.
    std::optional<unsigned int> seed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Good;
// without it a failure would show the struct's raw bytes instead of the row's name.
void PrintTo(Good const& c, std::ostream* os) { *os << c.name; }

class GoodCommandLine : public testing::TestWithParam<Good> {};

TEST_P(GoodCommandLine, GivesItsOptions) {
    Good const& c = GetParam();
    CommandLine::Result const result = CommandLine::parse(c.arguments);
    // ASSERT ends the test here, so the options of a refused list are never compared.
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.help, c.help);
    EXPECT_EQ(result.options.version, c.version);
    // Optional against optional: an absent value equals only an absent one, so false where nothing
    // was given fails.
    EXPECT_EQ(result.options.fullscreen, c.fullscreen);
    EXPECT_EQ(result.options.seed, c.seed);
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. 4294967295 is the largest value of a 32-bit unsigned int. In "everything",
// --version still counts after --help, so asking for help does not end the parsing.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, GoodCommandLine,
    testing::Values(
        Good{"nothing", {}, false, false, std::nullopt, std::nullopt},
        Good{"help", {"--help"}, true, false, std::nullopt, std::nullopt},
        Good{"short_help", {"-h"}, true, false, std::nullopt, std::nullopt},
        Good{"version", {"--version"}, false, true, std::nullopt, std::nullopt},
        Good{"fullscreen", {"--fullscreen"}, false, false, true, std::nullopt},
        Good{"window", {"--window"}, false, false, false, std::nullopt},
        Good{"last_mode_wins", {"--fullscreen", "--window"}, false, false, false, std::nullopt},
        Good{"seed_attached", {"--seed=42"}, false, false, std::nullopt, 42u},
        Good{"seed_separate", {"--seed", "42"}, false, false, std::nullopt, 42u},
        Good{"seed_zero", {"--seed=0"}, false, false, std::nullopt, 0u},
        Good{"seed_largest", {"--seed", "4294967295"}, false, false, std::nullopt, 4294967295u},
        Good{"end_of_options", {"--window", "--"}, false, false, false, std::nullopt},
        Good{"everything",
             {"--seed", "7", "--fullscreen", "--help", "--version"},
             true,
             true,
             true,
             7u}),
    [](testing::TestParamInfo<Good> const& info) { return info.param.name; });

struct Bad {
    std::string name;
    std::vector<std::string> arguments;
    std::string error;
};

void PrintTo(Bad const& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public testing::TestWithParam<Bad> {};

TEST_P(BadCommandLine, IsRefusedWithOneLine) {
    Bad const& c = GetParam();
    CommandLine::Result const result = CommandLine::parse(c.arguments);
    // The whole text is compared, so rewording a message in the parser means changing its row too.
    EXPECT_EQ(result.error, c.error);
}

// The seed limit is met from just outside: 4294967296 is one more than the largest accepted value.
// In "first_error_stops" the good --seed=1 passes, --fly is refused, and the bad --seed=x behind
// it goes unreported.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLine,
    testing::Values(
        Bad{"unknown_long", {"--fly"}, "unrecognized option '--fly'"},
        Bad{"unknown_long_with_value", {"--fly=high"}, "unrecognized option '--fly'"},
        // Only the first two dashes mark a long option.
        Bad{"three_dashes", {"---fly"}, "unrecognized option '---fly'"},
        Bad{"unknown_short", {"-x"}, "invalid option -- 'x'"},
        Bad{"bundled_shorts", {"-hx"}, "unexpected argument '-hx'"},
        Bad{"single_dash", {"-"}, "unexpected argument '-'"},
        Bad{"positional", {"planet"}, "unexpected argument 'planet'"},
        Bad{"after_end_of_options", {"--", "--help"}, "unexpected argument '--help'"},
        Bad{"flag_with_value",
            {"--fullscreen=yes"},
            "option '--fullscreen' doesn't allow an argument"},
        Bad{"seed_missing", {"--seed"}, "option '--seed' requires an argument"},
        Bad{"seed_empty",
            {"--seed="},
            "invalid value '' for --seed: must be a whole number from 0 to 4294967295"},
        Bad{"seed_negative",
            {"--seed", "-1"},
            "invalid value '-1' for --seed: must be a whole number from 0 to 4294967295"},
        Bad{"seed_word",
            {"--seed=abc"},
            "invalid value 'abc' for --seed: must be a whole number from 0 to 4294967295"},
        Bad{"seed_trailing",
            {"--seed=12x"},
            "invalid value '12x' for --seed: must be a whole number from 0 to 4294967295"},
        Bad{"seed_too_large",
            {"--seed=4294967296"},
            "invalid value '4294967296' for --seed: must be a whole number from 0 to 4294967295"},
        Bad{"record_empty", {"--record="}, "invalid value '' for --record: is empty"},
        Bad{"replay_missing", {"--replay"}, "option '--replay' requires an argument"},
        Bad{"fast_with_value", {"--fast=1"}, "option '--fast' doesn't allow an argument"},
        Bad{"record_and_replay",
            {"--record=a", "--replay=b"},
            "--record and --replay cannot be used together"},
        Bad{"replay_with_seed",
            {"--replay=b", "--seed=1"},
            "--seed cannot be used with --replay: a replay holds its own seed"},
        Bad{"fast_alone", {"--fast"}, "--fast works only with --replay"},
        Bad{"first_error_stops", {"--seed=1", "--fly", "--seed=x"}, "unrecognized option '--fly'"}),
    [](testing::TestParamInfo<Bad> const& info) { return info.param.name; });

struct Replaying {
    std::string name;
    std::vector<std::string> arguments;
    // No value means the option was not given; an empty name cannot occur here, since --record= is
    // refused.
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool fast;
};

void PrintTo(Replaying const& c, std::ostream* os) { *os << c.name; }

class ReplayingCommandLine : public testing::TestWithParam<Replaying> {};

TEST_P(ReplayingCommandLine, GivesItsFiles) {
    Replaying const& c = GetParam();
    CommandLine::Result const result = CommandLine::parse(c.arguments);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.record, c.record);
    EXPECT_EQ(result.options.replay, c.replay);
    EXPECT_EQ(result.options.fast, c.fast);
}

// "replay_fast" puts --fast ahead of --replay, so whether --fast is allowed can be judged only
// once the whole list is read. Its "-" is taken as the value of --replay, though the same dash
// standing alone is refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ReplayingCommandLine,
    testing::Values(Replaying{"neither", {}, std::nullopt, std::nullopt, false},
                    Replaying{
                        "record", {"--record", "a.qvr", "--seed=3"}, "a.qvr", std::nullopt, false},
                    Replaying{"replay", {"--replay=b.qvr"}, std::nullopt, "b.qvr", false},
                    Replaying{"replay_fast", {"--fast", "--replay", "-"}, std::nullopt, "-", true}),
    [](testing::TestParamInfo<Replaying> const& info) { return info.param.name; });

TEST(CommandLine, UsageListsEveryOptionAndArgvSkipsTheProgramName) {
    std::string const usage = CommandLine::usage("quelvane");
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with that line.
    EXPECT_EQ(usage.rfind("Usage: quelvane [OPTION]...\n", 0), 0u) << usage;
    // Walks the parser's own list, so an option added there but left out of the usage text fails
    // here.
    for (auto const& option : CommandLine::options()) {
        EXPECT_NE(usage.find("--" + option.name), std::string::npos) << option.name;
    }
    EXPECT_NE(usage.find("--seed=N"), std::string::npos);

    // The program name would be refused as a positional argument if it were not skipped. The array
    // has no closing null pointer, so the count of 3 passed below is its only bound.
    char const* argv[] = {"quelvane", "--seed", "9"};
    CommandLine::Result const result = CommandLine::parse(3, argv);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.options.seed, 9u);
}

}  // namespace
