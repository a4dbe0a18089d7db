/*
 * Plays each recording named in a digest list and compares the digest of its final state with the
 * one on record. The second test first copies the recording into a temporary file with help button
 * events mixed in, then expects the same digest from the copy. List and recordings are opened by
 * relative path, so the tests have to run from the directory that holds tests/replays.
 */
#include "input_audio/Input.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/Replaying.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> golden_digests() {
    std::vector<std::pair<std::string, std::string>> digests;
    std::ifstream in("tests/replays/digests.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file;
        std::string digest;
        fields >> file >> digest;
        digests.emplace_back(file, digest);
    }
    return digests;
}

// Every committed replay still ends in the state it was recorded in.
TEST(GoldenReplay, EveryReplayEndsWithItsDigest) {
    auto const digests = golden_digests();
    // A list that cannot be opened comes back empty, and the loop below would then pass without a
    // single check.
    ASSERT_GE(digests.size(), 3u);
    for (auto const& [file, expected] : digests) {
        ReplayReader reader;
        ASSERT_TRUE(reader.open("tests/replays/" + file)) << reader.error();
        EXPECT_EQ(replay_digest(reader, false), expected) << file;
    }
}

// The list of controls changes nothing in the game: each replay with the
// help button pressed every few frames, often with other buttons, ends in
// its digest; the first also when drawn, list and all.
TEST(GoldenReplay, HelpPressesLeaveEveryDigestAsItWas) {
    auto const digests = golden_digests();
    ASSERT_GE(digests.size(), 3u);
    char name[] = "/tmp/quelvane-help-XXXXXX";
    int const fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Only the unique name is wanted; the writer opens it again for each replay.
    close(fd);
    for (auto const& [file, expected] : digests) {
        ReplayReader reader;
        ASSERT_TRUE(reader.open("tests/replays/" + file)) << reader.error();
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(name, reader.seed())) << writer.error();
        for (std::uint32_t frame = 0; reader.next(); ++frame) {
            Input::State state = reader.state();
            // Presses fall on frames 3, 10, 17 and releases two frames later on 5, 12, 19, added
            // to whatever the recording holds.
            if (frame % 7 == 3) {
                state.pressed.insert(Input::Button::Help);
                state.held.insert(Input::Button::Help);
            } else if (frame % 7 == 5) {
                state.released.insert(Input::Button::Help);
            }
            writer.add(state, reader.elapsed());
        }
        ASSERT_TRUE(writer.close()) << writer.error();
        ReplayReader pressing;
        ASSERT_TRUE(pressing.open(name)) << pressing.error();
        EXPECT_EQ(replay_digest(pressing, false), expected) << file;
        // The binding refers to the element itself, so its address picks out the first entry.
        if (&file == &digests.front().first) {
            pressing.rewind();
            EXPECT_EQ(replay_digest(pressing, true), expected) << file << ", drawn";
        }
    }
    std::remove(name);
}

}  // namespace
