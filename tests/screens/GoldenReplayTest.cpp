/*
 * Plays recorded input through the game without drawing and compares the final state digest with
 * the one listed for that recording. The digest list drives the loop: each entry gets its own
 * reader, game and player, the player supplies the frames, and stepping goes on until the game
 * ends.
 */
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "screens/TitleScreen.h"

#include <gtest/gtest.h>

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
    // A list that can't be opened yields an empty vector, so this minimum keeps the loop from
    // passing with nothing checked.
    ASSERT_GE(digests.size(), 3u);
    for (auto const& [file, expected] : digests) {
        ReplayReader reader;
        ASSERT_TRUE(reader.open("tests/replays/" + file)) << reader.error();
        HeadlessDevices::choose_drivers();
        Game::Config config;
        config.graphics = HeadlessDevices::graphics("Quelvane");
        Game game(config);
        ReplayPlayer player(reader, false);
        game.set_frame_source(&player);
        game.set_drawing(false);
        // The seed comes from the recording, since the same input leads to the same end only from
        // the same start.
        ASSERT_TRUE(game.start(new TitleScreen(reader.seed())));
        while (game.step()) {
        }
        EXPECT_EQ(game.digest(), expected) << file;
    }
}

}  // namespace
