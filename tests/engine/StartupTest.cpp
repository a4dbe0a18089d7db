#include "support/Signals.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// The status is the exit code after a normal exit and the negated signal number after death by a
// signal, so SIGTERM shows as -15. The initial values remain when the game did not finish in time.
struct Outcome {
    bool exited = false;
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string.
std::string read_text(char const* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether `path` holds more than `size` bytes.
bool grown(char const* path, std::uintmax_t size) {
    std::error_code error;
    return std::filesystem::file_size(path, error) > size && !error;
}

// Runs the game binary in the current directory with the environment changed
// by `changes` (an empty value removes the variable) and `arguments` on its
// command line. With `ready` given, the game is asked to quit by SIGTERM, as
// a desktop would, once `ready` says it has got far enough and it handles
// the signal.
Outcome run_game(std::map<std::string, std::string> const& changes,
                 std::function<bool()> const& ready = {}, std::vector<std::string> arguments = {}) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string const variable = *entry;
        std::string const key = variable.substr(0, variable.find('='));
        if (changes.count(key) == 0) variables.push_back(variable);
    }
    for (auto const& [key, value] : changes) {
        if (!value.empty()) variables.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string binary = QUELVANE_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int const err_file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int const out_file = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t const pid = fork();
    if (pid == 0) {
        dup2(out_file, STDOUT_FILENO);
        dup2(err_file, STDERR_FILENO);
        default_dispositions();
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(err_file);
    close(out_file);

    Outcome outcome;
    auto const start = std::chrono::steady_clock::now();
    bool signalled = !ready;
    int status = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            outcome.exited = WIFEXITED(status);
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        if (!signalled && ready() && catches(pid, SIGTERM)) {
            kill(pid, SIGTERM);
            signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (outcome.status == -1 && !outcome.exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    outcome.out = read_text("stdout.txt");
    outcome.err = read_text("stderr.txt");
    return outcome;
}

// The game's OpenGL window loads the system's GL libraries, which SDL unloads
// at exit with allocations of theirs still held; a leak check of the child
// would judge those libraries, not the game.
std::string without_leak_check() {
    char const* options = std::getenv("ASAN_OPTIONS");
    // Appended to the options already set, so the rest of the caller's choices still apply to the
    // child.
    return std::string(options != nullptr ? options : "") + ":detect_leaks=0";
}

// Without a display SDL would quietly fall back to a driver that shows
// nothing; the game must say so and stop instead of running on unseen.
TEST(Startup, WithoutADisplayTheGameSaysSoAndFails) {
    TempContent content;
    // Serves as the runtime folder too, so that no Wayland socket of the user's own session is
    // found through its default name.
    std::string const runtime = std::filesystem::current_path().string();
    Outcome const outcome = run_game({{"SDL_VIDEODRIVER", ""},
                                      {"SDL_RENDER_DRIVER", ""},
                                      {"DISPLAY", ""},
                                      {"WAYLAND_DISPLAY", ""},
                                      {"XDG_RUNTIME_DIR", runtime},
                                      {"XDG_CONFIG_HOME", runtime},
                                      {"SDL_AUDIODRIVER", "dummy"},
                                      {"ASAN_OPTIONS", without_leak_check()}});
    ASSERT_TRUE(outcome.exited) << outcome.status << "\n" << outcome.err;
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err.rfind("Quelvane cannot open its window: ", 0), 0u) << outcome.err;
    // Exactly one newline: the message must be a single line with nothing after it.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

TEST(Startup, OnAChosenHeadlessDriverTheGameRunsAndQuitsCleanly) {
    TempContent content;
    // The player's own settings stay out of it.
    std::string const config_home = std::filesystem::current_path().string();
    // Asked to quit once its sound plays, which comes after its window.
    Outcome const outcome = run_game({{"XDG_CONFIG_HOME", config_home},
                                      {"SDL_VIDEODRIVER", "offscreen"},
                                      {"SDL_RENDER_DRIVER", "software"},
                                      {"SDL_AUDIODRIVER", "disk"},
                                      {"SDL_DISKAUDIOFILE", "sound.raw"},
                                      {"ASAN_OPTIONS", without_leak_check()}},
                                     [] { return grown("sound.raw", 0); });
    ASSERT_TRUE(outcome.exited) << outcome.status << "\n" << outcome.err;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("cannot open its window"), std::string::npos) << outcome.err;
}

// A FIFO with no writer where the settings, a picture or a track should be:
// the game names each once and plays on; it must neither hang before its
// first frame nor miss the request to quit.
TEST(Startup, FifosForSettingsAndAssetsAreNamedAndTheGamePlaysOn) {
    std::filesystem::path const shipped = std::filesystem::current_path() / "content";
    TempContent content;
    for (auto const& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::create_symlink(entry.path(), content.path(entry.path().filename()));
    for (char const* name : {"title.png", "captain.ogg"}) {
        std::filesystem::remove(content.path(name));
        ASSERT_EQ(mkfifo(content.path(name).c_str(), 0600), 0);
    }
    std::filesystem::path const config_home = std::filesystem::current_path();
    std::filesystem::create_directories(config_home / "quelvane");
    std::string const settings = (config_home / "quelvane/settings.ini").string();
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    Outcome const outcome =
        run_game({{"XDG_CONFIG_HOME", config_home.string()},
                  {"QUELVANE_DATA_DIR", ""},
                  {"SDL_VIDEODRIVER", "offscreen"},
                  {"SDL_RENDER_DRIVER", "software"},
                  {"SDL_AUDIODRIVER", "dummy"},
                  {"ASAN_OPTIONS", without_leak_check()}},
                 // Asked to quit once it has named the last of them.
                 [] { return read_text("stderr.txt").find("title.png") != std::string::npos; });
    ASSERT_TRUE(outcome.exited) << outcome.status << "\n" << outcome.err;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err,
              settings +
                  ": cannot be read: not a regular file (a FIFO); using the defaults\n"
                  "Couldn't load music content/captain.ogg: not a regular file (a FIFO)\n"
                  "Unable to load title.png: not a regular file (a FIFO)\n");
}

// The command line answers before any window opens, so no display is needed.
TEST(Startup, HelpAndVersionGoToStandardOutputAndABadOptionFailsWithStatusTwo) {
    TempContent content;
    std::map<std::string, std::string> const no_display = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ASAN_OPTIONS", without_leak_check()}};
    auto const run = [&](std::vector<std::string> arguments) {
        return run_game(no_display, {}, std::move(arguments));
    };

    Outcome const help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: quelvane [OPTION]...\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    Outcome const version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("Quelvane ", 0), 0u) << version.out;

    Outcome const bad = run({"--seed", "many"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(
        bad.err,
        "quelvane: invalid value 'many' for --seed: must be a whole number from 0 to 4294967295\n" +
            help.out);
}

// An answer that cannot be written is an error, not a silent success.
TEST(Startup, HelpAndVersionThatCannotBeWrittenFailWithStatusOne) {
    TempContent content;
    for (char const* option : {"--help", "--version"}) {
        // The quotes keep a binary path with spaces in one piece. Opening /dev/full works but
        // writing to it fails as on a full disk.
        std::string const command =
            std::string("'") + QUELVANE_BINARY + "' " + option + " >/dev/full 2>stderr.txt";
        int const status = std::system(command.c_str());
        // The value from system is a wait status, so it has to be unpacked before the exit code
        // can be compared.
        ASSERT_TRUE(WIFEXITED(status)) << option;
        EXPECT_EQ(WEXITSTATUS(status), 1) << option;
        EXPECT_EQ(read_text("stderr.txt").rfind("quelvane: cannot write the ", 0), 0u) << option;
    }
}

// The replays of the test suite, their digests, and the content they were recorded with.
struct Goldens {
    // Captured on construction, which is why the tests create a Goldens before a TempContent.
    std::filesystem::path root = std::filesystem::current_path();
    std::string replay(std::string const& name) const {
        return (root / "tests" / "replays" / name).string();
    }
    // Each line of the list holds a file name and its digest. Lines without both are skipped, and
    // a name that is not listed gives an empty string.
    std::string digest(std::string const& name) const {
        std::ifstream in(root / "tests" / "replays" / "digests.txt");
        std::string file;
        std::string digest;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            if (fields >> file >> digest && file == name) return digest;
        }
        return "";
    }
    // The empty values remove the display and driver variables, and the data folder points at the
    // content under root instead of the scratch one.
    std::map<std::string, std::string> headless() const {
        return {{"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"SDL_VIDEODRIVER", ""},
                {"SDL_AUDIODRIVER", ""},
                {"QUELVANE_DATA_DIR", (root / "content").string()},
                {"ASAN_OPTIONS", without_leak_check()}};
    }
};

TEST(Startup, AFastReplayNeedsNoDisplayAndPrintsTheDigestOfItsEnd) {
    Goldens const goldens;
    TempContent content;
    Outcome const outcome = run_game(goldens.headless(), {},
                                     {"--replay", goldens.replay("first-landing.qvr"), "--fast"});
    ASSERT_TRUE(outcome.exited) << outcome.status << "\n" << outcome.err;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "digest: " + goldens.digest("first-landing.qvr") + "\n");
}

TEST(Startup, AGameRecordedFromTheClockReplaysToTheSameDigest) {
    Goldens const goldens;
    TempContent content;
    auto environment = goldens.headless();
    environment["SDL_VIDEODRIVER"] = "offscreen";
    environment["SDL_RENDER_DRIVER"] = "software";
    environment["SDL_AUDIODRIVER"] = "dummy";
    // Asked to quit once its first frames are on the disk.
    Outcome const recorded = run_game(environment, [] { return grown("game.qvr", 30); },
                                      {"--seed", "5", "--record", "game.qvr"});
    ASSERT_TRUE(recorded.exited) << recorded.status << "\n" << recorded.err;
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_EQ(recorded.out.rfind("digest: ", 0), 0u) << recorded.out;

    Outcome const replayed = run_game(goldens.headless(), {}, {"--replay=game.qvr", "--fast"});
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

TEST(Startup, ABadReplayOrRecordingFileFailsWithStatusTwoAndOneLine) {
    Goldens const goldens;
    TempContent content;
    content.write_file("garbage.qvr", "this is no recording of a game");
    content.write_file("empty.qvr", "");
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    std::string const folder = content.path("").string();
    for (Case const& c :
         std::vector<Case>{{{"--fast", "--replay", "content/garbage.qvr"}, "wrong magic"},
                           {{"--replay", "content/empty.qvr"}, "empty file"},
                           {{"--replay", folder}, "is a folder"},
                           {{"--replay", "content/absent.qvr"}, "No such file or directory"},
                           {{"--record", folder}, "Is a directory"}}) {
        Outcome const outcome = run_game(goldens.headless(), {}, c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments.back();
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("quelvane: cannot re", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
}

}  // namespace
