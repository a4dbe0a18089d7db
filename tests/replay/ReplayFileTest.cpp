#include "engine/UniformInt.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using Button = Input::Button;

namespace {

struct Frame {
    Input::State state;
    unsigned int elapsed;
};

Input::State make_state(Input::ButtonSet held, Input::ButtonSet pressed,
                        Input::ButtonSet released) {
    Input::State state;
    state.held = std::move(held);
    state.pressed = std::move(pressed);
    state.released = std::move(released);
    return state;
}

// Frames that touch every field and the ends of every range.
std::vector<Frame> varied_frames() {
    std::vector<Frame> frames;
    frames.push_back({Input::State{}, 0});
    frames.push_back({make_state({Button::Right, Button::A}, {Button::Right, Button::A}, {}), 16});
    frames.push_back({make_state({Button::Right, Button::A}, {}, {}), 17});
    frames.push_back(
        {make_state({Button::Fullscreen}, {Button::Fullscreen}, {Button::Right, Button::A}),
         UINT_MAX});
    Input::State axes = make_state({Button::Fullscreen}, {}, {Button::Fullscreen});
    axes.axes[0] = -1;
    axes.axes[5] = 1;
    axes.axes[63] = INT_MIN;
    axes.axes[62] = INT_MAX;
    frames.push_back({axes, 64});
    Input::State text = axes;
    text.released.clear();
    text.axes[0] = 0;
    text.text = std::string("\xC3\xA9t\xC3\xA9 \0x", 9);
    text.editing = true;
    frames.push_back({text, 1000});
    Input::State cleared = text;
    cleared.text.clear();
    cleared.editing = false;
    cleared.held = {Button::Up,     Button::Down, Button::Left,      Button::Right, Button::Start,
                    Button::Select, Button::A,    Button::B,         Button::X,     Button::Y,
                    Button::L,      Button::R,    Button::Fullscreen};
    frames.push_back({cleared, 3});
    return frames;
}

std::string read_bytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string write_file(std::string const& path, unsigned int seed,
                       std::vector<Frame> const& frames) {
    ReplayWriter writer;
    EXPECT_TRUE(writer.open(path, seed)) << writer.error();
    for (Frame const& frame : frames) writer.add(frame.state, frame.elapsed);
    EXPECT_TRUE(writer.close()) << writer.error();
    return read_bytes(path);
}

bool same(Input::State const& a, Input::State const& b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released &&
           a.axes == b.axes && a.text == b.text && a.editing == b.editing;
}

class ReplayFile : public ::testing::Test {
protected:
    TempContent folder;
    std::string const path = folder.path("game.qvr").string();
};

TEST_F(ReplayFile, EveryFrameReadsBackAsItWasWritten) {
    std::vector<Frame> const frames = varied_frames();
    write_file(path, 0xDEADBEEF, frames);
    ReplayReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.seed(), 0xDEADBEEFu);
    EXPECT_EQ(reader.frames(), frames.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(reader.next()) << i;
            EXPECT_EQ(reader.elapsed(), frames[i].elapsed) << i;
            EXPECT_TRUE(same(reader.state(), frames[i].state)) << i;
        }
        EXPECT_FALSE(reader.next());
        reader.rewind();
    }
}

TEST_F(ReplayFile, AQuietFrameTakesTwoBytes) {
    std::string const empty = write_file(path, 1, {});
    std::string const quiet = write_file(path, 1, std::vector<Frame>(100, {Input::State{}, 16}));
    EXPECT_EQ(empty.size(), ReplayFormat::kHeaderSize + 5);
    EXPECT_EQ(quiet.size() - empty.size(), 200u);
}

TEST_F(ReplayFile, AFileThatCannotBeCreatedIsReported) {
    ReplayWriter writer;
    EXPECT_FALSE(writer.open(folder.path("missing/game.qvr").string(), 1));
    EXPECT_NE(writer.error().find("No such file or directory"), std::string::npos)
        << writer.error();
}

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string header(unsigned int version = ReplayFormat::kVersion) {
    return std::string(ReplayFormat::kMagic, 8) + le(version, 2) + le(7, 4);
}

std::string end(std::uint32_t frames) { return std::string(1, '\x80') + le(frames, 4); }

struct BadBytes {
    char const* name;
    std::string bytes;
    char const* says;
};

void PrintTo(BadBytes const& bad, std::ostream* out) { *out << bad.name; }

class BadReplayBytes : public ::testing::TestWithParam<BadBytes> {};

TEST_P(BadReplayBytes, AreRefusedWithOneLine) {
    ReplayReader reader;
    EXPECT_FALSE(reader.load(GetParam().bytes));
    EXPECT_NE(reader.error().find(GetParam().says), std::string::npos) << reader.error();
    EXPECT_EQ(reader.error().find('\n'), std::string::npos);
    EXPECT_EQ(reader.frames(), 0u);
    EXPECT_FALSE(reader.next());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplayBytes,
    ::testing::Values(
        BadBytes{"Empty", "", "empty"},
        BadBytes{"WrongMagic", "QVREPLAZ" + le(1, 2) + le(7, 4) + end(0), "wrong magic"},
        BadBytes{"Text", "hello, this is not a replay at all", "wrong magic"},
        BadBytes{"ShortMagic", "QVRE", "wrong magic"},
        BadBytes{"CutHeader", header().substr(0, 12), "truncated"},
        BadBytes{"NewerVersion", header(2) + end(0), "version 2"},
        BadBytes{"NoEnd", header() + std::string("\0\x10", 2), "end of the recording is missing"},
        BadBytes{"CutCount", header() + "\x80" + le(0, 2), "truncated"},
        BadBytes{"CountTooHigh", header() + end(4000000000u), "says 4000000000 frames"},
        BadBytes{"CountTooLow", header() + std::string("\0\x10\0\x10", 4) + end(1), "holds 2"},
        BadBytes{"TrailingBytes", header() + end(0) + "x", "after the end"},
        BadBytes{"UnknownFlags", header() + "\x40\x10" + end(1), "unknown frame flags"},
        BadBytes{"CutVarint", header() + "\x00\x90", "truncated"},
        BadBytes{"HugeElapsed", header() + std::string("\0\xFF\xFF\xFF\xFF\x1F", 6) + end(1),
                 "too large"},
        BadBytes{"EndlessVarint", header() + std::string("\0", 1) + std::string(100, '\xFF'),
                 "too large"},
        BadBytes{"UnknownButton", header() + "\x01\x10\x80\x80\x01" + end(1), "unknown held"},
        BadBytes{"NoAxes", header() + std::string("\x08\x10\0", 3) + end(1), "axis count 0"},
        BadBytes{"TooManyAxes", header() + "\x08\x10\x41" + end(1), "axis count 65"},
        BadBytes{"AxisPastTheEnd", header() + "\x08\x10\x01\x40\x02" + end(1), "axis number 64"},
        BadBytes{"AxisTwice", header() + "\x08\x10\x02\x03\x02\x03\x04" + end(1), "axis number 3"},
        BadBytes{"HugeText", header() + "\x10\x10\xFF\xFF\xFF\xFF\x0F" + end(1),
                 "text length 4294967295"},
        BadBytes{"CutText", header() + "\x10\x10\x05" + "ab", "truncated"}));

TEST_F(ReplayFile, EveryCutOfAGoodFileIsRefused) {
    std::string const whole = write_file(path, 3, varied_frames());
    ReplayReader reader;
    ASSERT_TRUE(reader.load(whole)) << reader.error();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(reader.load(whole.substr(0, size))) << size;
        EXPECT_FALSE(reader.error().empty()) << size;
    }
}

TEST_F(ReplayFile, FilesThatAreNoReplaysAreRefusedByName) {
    ReplayReader reader;
    EXPECT_FALSE(reader.open(folder.path("absent.qvr").string()));
    EXPECT_EQ(reader.error(), folder.path("absent.qvr").string() + ": No such file or directory");

    EXPECT_FALSE(reader.open(folder.path("").string()));
    EXPECT_NE(reader.error().find("is a folder"), std::string::npos) << reader.error();

    EXPECT_FALSE(reader.open("/dev/null"));
    EXPECT_NE(reader.error().find("not a regular file"), std::string::npos) << reader.error();

    // Larger than any recording: refused before anything is read.
    std::string const large = folder.path("large.qvr").string();
    write_file(large, 1, {});
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(ReplayFormat::kMaxFileSize + 1)), 0);
    EXPECT_FALSE(reader.open(large));
    EXPECT_NE(reader.error().find("too large"), std::string::npos) << reader.error();

    write_file(path, 1, varied_frames());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.error(), path + ": Permission denied");
}

// Mutations of a good file: bit flips, overwritten, inserted and removed
// bytes, cuts and repeated pieces. Every result either reads as a whole
// replay whose frames can all be handed out, or is refused with a reason.
TEST_F(ReplayFile, TenThousandMutatedFilesNeverCrashTheReader) {
    std::vector<Frame> frames = varied_frames();
    for (int i = 0; i < 20; ++i) frames.push_back(frames[static_cast<std::size_t>(i % 7)]);
    std::string const good = write_file(path, 11, frames);
    std::mt19937 engine(20261215);
    auto draw = [&engine](int low, int high) { return UniformInt(low, high)(engine); };
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        std::string bytes = good;
        int const mutations = draw(1, 4);
        for (int m = 0; m < mutations; ++m) {
            int const at = draw(0, static_cast<int>(bytes.size()));
            auto const index = static_cast<std::size_t>(at);
            switch (draw(0, 5)) {
            case 0:
                if (index < bytes.size()) bytes[index] ^= static_cast<char>(1 << draw(0, 7));
                break;
            case 1:
                if (index < bytes.size()) bytes[index] = static_cast<char>(draw(0, 255));
                break;
            case 2:
                bytes.insert(index, 1, static_cast<char>(draw(0, 255)));
                break;
            case 3:
                bytes.erase(index, static_cast<std::size_t>(draw(1, 8)));
                break;
            case 4:
                bytes.resize(index);
                break;
            default:
                bytes.insert(index, bytes.substr(static_cast<std::size_t>(draw(0, at)), 16));
                break;
            }
        }
        ReplayReader reader;
        if (reader.load(bytes)) {
            ++accepted;
            std::uint32_t handed = 0;
            while (reader.next()) ++handed;
            ASSERT_EQ(handed, reader.frames()) << round;
        } else {
            ASSERT_FALSE(reader.error().empty()) << round;
            ASSERT_EQ(reader.error().find('\n'), std::string::npos) << round;
        }
    }
    // Changed elapsed times and buttons still make whole replays; most damage does not.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, 9000);
}

}  // namespace
