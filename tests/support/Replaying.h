#pragma once

#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "screens/TitleScreen.h"

#include <gtest/gtest.h>

#include <string>

// The digest a recorded game ends in, replayed on the headless devices as
// fast as it goes, drawn or not.
inline std::string replay_digest(ReplayReader& reader, bool drawing) {
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    Game game(config);
    ReplayPlayer player(reader, false);
    game.set_frame_source(&player);
    game.set_drawing(drawing);
    EXPECT_TRUE(game.start(new TitleScreen(reader.seed())));
    while (game.step()) {
    }
    return game.digest();
}
