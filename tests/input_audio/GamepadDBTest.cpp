/*
 * Checks the built-in controller mappings as plain strings and through SDL: each must be accepted,
 * name one of three platforms and be unique there. After Input::init() SDL must hold the Linux
 * ones.
 */
#include "input_audio/Input.h"

#include "engine/HeadlessDevices.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

std::string platform_of(std::string const& mapping) {
    auto const field = mapping.find(",platform:");
    if (field == std::string::npos) return "";
    // ",platform:" is 10 characters long. If no comma follows, find() gives npos and the oversized
    // length makes substr() take the rest of the string.
    auto const start = field + 10;
    return mapping.substr(start, mapping.find(',', start) - start);
}

std::string guid_of(std::string const& mapping) { return mapping.substr(0, mapping.find(',')); }

class GamepadDBTest : public testing::Test {
protected:
    void SetUp() override {
        HeadlessDevices::choose_drivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

TEST_F(GamepadDBTest, EveryMappingIsAcceptedAndNamesAPlatform) {
    ASSERT_FALSE(Input::kGamepadDB.empty());
    std::map<std::string, int> per_platform;
    for (std::string const& mapping : Input::kGamepadDB) {
        SCOPED_TRACE(mapping);
        int const result = SDL_GameControllerAddMapping(mapping.c_str());
        // SDL answers 1 for a new mapping, 0 for an updated one and -1 for an error.
        EXPECT_TRUE(result == 0 || result == 1) << SDL_GetError();
        const std::string guid = guid_of(mapping);
        EXPECT_TRUE(guid == "xinput" || guid.size() == 32) << guid;
        ++per_platform[platform_of(mapping)];
    }
    // count() does not insert, unlike the [] below, which would add a missing platform with 0 and
    // fail its check.
    EXPECT_EQ(per_platform.count(""), 0u);
    for (char const* platform : {"Linux", "Windows", "Mac OS X"})
        EXPECT_GT(per_platform[platform], 0) << platform;
    EXPECT_EQ(per_platform.size(), 3u);
}

TEST_F(GamepadDBTest, NoPlatformListsOneDeviceTwice) {
    std::set<std::pair<std::string, std::string>> seen;
    for (std::string const& mapping : Input::kGamepadDB) {
        // emplace() reports false for a pair already present; the same GUID may still appear under
        // another platform.
        EXPECT_TRUE(seen.emplace(platform_of(mapping), guid_of(mapping)).second) << mapping;
    }
}

TEST_F(GamepadDBTest, AfterInitTheLinuxLayoutsStandForTheirDevices) {
    Input input;
    input.init();
    for (std::string const& mapping : Input::kGamepadDB) {
        if (platform_of(mapping) != "Linux") continue;
        SCOPED_TRACE(mapping);
        char* held = SDL_GameControllerMappingForGUID(
            SDL_JoystickGetGUIDFromString(guid_of(mapping).c_str()));
        ASSERT_NE(held, nullptr);
        const std::string bindings = mapping.substr(0, mapping.find(",platform:"));
        // rfind() from position 0 is a starts-with test, so whatever SDL keeps after the bindings
        // does not matter.
        EXPECT_EQ(std::string(held).rfind(bindings, 0), 0u) << held;
        // SDL hands the caller an allocated copy.
        SDL_free(held);
    }
}
