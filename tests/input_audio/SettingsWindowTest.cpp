/*
 * Checks how Settings handles the window_size entry of its [display] section, using settings text
 * held in memory. The first test parses one value at a time and compares the resulting size and
 * the collected messages. The second changes the size and compares the whole text that comes back,
 * once with the entry present and once without it.
 */
#include "input_audio/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SettingsWindow, ReadsTheRememberedSizeAndRefusesAnythingElseWithItsLine) {
    // What a refusal begins with.
    char const* const kMalformed = "settings.ini:2: window_size must be a width and a height";
    char const* const kTooSmall = "settings.ini:2: window_size must be at least 512x448, not '";
    struct Case {
        char const* value;
        SDL_Point expected;
        char const* refused;
    };
    // 16385x100 breaks both limits, yet the malformed message is expected, so the upper bound of
    // 16384 is judged before the minimum size.
    for (Case const c :
         {Case{"1500x1000", {1500, 1000}, nullptr}, Case{"512x448", {512, 448}, nullptr},
          Case{"1500x1000   # last", {1500, 1000}, nullptr},
          Case{"16384x16384", {16384, 16384}, nullptr}, Case{"16385x100", {0, 0}, kMalformed},
          Case{"0x448", {0, 0}, kMalformed}, Case{"1500 x 1000", {0, 0}, kMalformed},
          Case{"1500X1000", {0, 0}, kMalformed}, Case{"1500x", {0, 0}, kMalformed},
          Case{"-1x5", {0, 0}, kMalformed}, Case{"99999999999999999999x1", {0, 0}, kMalformed},
          // The window never gets smaller than the 512 x 448 picture.
          Case{"10x10", {0, 0}, kTooSmall}, Case{"511x900", {0, 0}, kTooSmall},
          Case{"900x447", {0, 0}, kTooSmall}}) {
        std::vector<std::string> messages;
        Settings const settings(std::string("[display]\nwindow_size = ") + c.value + "\n",
                                "settings.ini", messages);
        EXPECT_EQ(settings.window_size().x, c.expected.x) << c.value;
        EXPECT_EQ(settings.window_size().y, c.expected.y) << c.value;
        if (c.refused != nullptr) {
            ASSERT_EQ(messages.size(), 1u) << c.value;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(messages[0].rfind(c.refused, 0), 0u) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty()) << c.value;
        }
    }
}

TEST(SettingsWindow, ANewSizeRewritesOnlyItsLine) {
    std::vector<std::string> messages;
    // The two spaces after 600x500 are gone from the expected text, while every other line stays
    // as it was.
    std::string const text =
        "# mine\n[display]\nfullscreen = yes\nwindow_size = 600x500  \n"
        "[video]\nshader = crt\n";
    Settings settings(text, "settings.ini", messages);
    settings.set_window_size({1500, 1000});
    EXPECT_EQ(settings.text(),
              "# mine\n[display]\nfullscreen = yes\nwindow_size = 1500x1000\n"
              "[video]\nshader = crt\n");
    std::vector<std::string> again_messages;
    Settings const again(settings.text(), "settings.ini", again_messages);
    EXPECT_EQ(again.window_size().x, 1500);
    EXPECT_EQ(again.window_size().y, 1000);

    // With no entry to replace, the new line goes after the section's last setting, ahead of the
    // blank line.
    Settings fresh("[display]\nfullscreen = false\n\n[audio]\n", "settings.ini", messages);
    fresh.set_window_size({700, 500});
    EXPECT_EQ(fresh.text(), "[display]\nfullscreen = false\nwindow_size = 700x500\n\n[audio]\n");
}

}  // namespace
