/*
 * Drives Audio on a headless SDL driver and judges it from outside: by SDL_mixer's own state, by
 * the text captured from stderr, and by Audio's play counts and current track. The helpers build
 * small WAV files in memory, which the fixture writes to a temporary content folder before a test
 * builds its Audio. Several tests repeat a failing request and then count lines, so a second
 * report of the same file makes them fail. A derived fixture swaps in a driver name that cannot be
 * opened, to cover play without a device.
 */
#include "input_audio/Audio.h"

#include "engine/HeadlessDevices.h"
#include "support/Fading.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Appends the low byte first, as WAV wants whatever the host's byte order: 22050 is 0x5622 and
// becomes 22 56.
void put16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// A mono 16-bit PCM WAV file holding a quiet 440 Hz tone.
std::string tone_wav(int milliseconds) {
    const std::uint32_t rate = 22050;
    // Multiplying before dividing keeps part-seconds: 100 ms gives 2205 samples, 50 ms gives 1102.
    // The product must fit 32 bits, which holds up to 194783 ms.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, then 2 bytes a sample. A 100 ms tone gives 36 + 4410 = 4446.
    put32(bytes, 36 + samples * 2);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, rate);
    put32(bytes, rate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The step is 2 * pi * 440 / 22050, about 0.1254 radians a sample. The cast goes through
        // int16_t first because converting a negative double straight to an unsigned type is
        // undefined.
        put16(bytes,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.1254))));
    }
    return bytes;
}

std::size_t count(std::string const& haystack, std::string const& needle) {
    std::size_t found = 0;
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++found;
    return found;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which settles on the audio driver as the subsystem starts.
        HeadlessDevices::choose_drivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        content.write_file("blip.wav", tone_wav(100));
        content.write_file("long.wav", tone_wav(2000));
        content.write_file("song.wav", tone_wav(3000));
        content.write_file("tune.wav", tone_wav(3000));
        // Both broken files begin with their format's magic word, so a look at the first four
        // bytes alone would not refuse them.
        content.write_file("broken.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk");
        content.write_file("broken.ogg", "OggS but not really an Ogg stream at all");
    }
    void TearDown() override { SDL_Quit(); }

    TempContent content;
};

}  // namespace

TEST_F(AudioTest, OpensTheDeviceAsConfiguredAndClosesItWhenDestroyed) {
    {
        Audio audio(Audio::Config{});
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        EXPECT_EQ(frequency, 22050);
        EXPECT_EQ(format, AUDIO_S16LSB);
        EXPECT_EQ(channels, 2);

        audio.play_sample("long.wav");
        audio.play_music("song.wav", true);
        // Mix_Playing counts sample channels and not music, hence 1 although a track was started
        // too.
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    // A result of 0 means that no device is open. The sample and the track were still in use when
    // Audio was destroyed.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
}

TEST_F(AudioTest, SamplesLoadOnceAndFailuresAreReportedOnce) {
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    Mix_Chunk* blip = audio.load_chunk("blip.wav");
    // With the file gone, any later load of it would fail and add a third line to the errors, so
    // the plays below must use the chunk already loaded.
    std::filesystem::remove(content.path("blip.wav"));
    for (int i = 0; i < 3; ++i) {
        audio.play_sample("blip.wav");
        audio.play_sample("missing.wav");
        audio.play_sample("broken.wav");
    }
    EXPECT_EQ(audio.load_chunk("blip.wav"), blip);
    EXPECT_EQ(audio.load_chunk("missing.wav"), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(count(errors, "\n"), 2u) << errors;
    EXPECT_EQ(count(errors, "Couldn't load sample content/missing.wav: "), 1u) << errors;
    EXPECT_EQ(count(errors, "Couldn't load sample content/broken.wav: "), 1u) << errors;
    EXPECT_EQ(audio.times_played("blip.wav"), 3u);
    // The count is of requests, not of sounds heard: a sample that never loaded still reaches 3.
    EXPECT_EQ(audio.times_played("missing.wav"), 3u);
    EXPECT_EQ(audio.times_played("never.wav"), 0u);
}

TEST_F(AudioTest, RandomSamplePlaysEachNumberedVariant) {
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    for (int i = 0; i < 64; ++i) audio.play_random_sample("crystal.wav", 2);
    // Enough draws to meet every variant: if they are even, the chance of missing one of twelve in
    // 400 is about 12 * (11/12)^400, near 1e-14.
    for (int i = 0; i < 400; ++i) audio.play_random_sample("beep.wav", 12);
    for (int i = 0; i < 3; ++i) audio.play_random_sample("nope.wav", 1);
    const std::string errors = testing::internal::GetCapturedStderr();

    // None of the variants exist here, so each one tried shows up exactly once.
    EXPECT_EQ(count(errors, "content/crystal0.wav: "), 1u) << errors;
    EXPECT_EQ(count(errors, "content/crystal1.wav: "), 1u) << errors;
    for (int variant = 0; variant < 12; ++variant) {
        EXPECT_EQ(count(errors, "content/beep" + std::to_string(variant) + ".wav: "), 1u)
            << variant;
    }
    EXPECT_EQ(count(errors, "content/nope0.wav: "), 1u) << "one variant is the first";
    // 2 crystal, 12 beep and 1 nope variants make 15 lines, so no name outside these ranges was
    // tried.
    EXPECT_EQ(count(errors, "\n"), 15u) << errors;
    // Random plays are counted under the name asked for, not under the numbered file that was
    // picked.
    EXPECT_EQ(audio.times_played("crystal.wav"), 64u);
    EXPECT_EQ(audio.times_played("beep.wav"), 400u);
    EXPECT_EQ(audio.times_played("nope.wav"), 3u);
    EXPECT_EQ(audio.times_played("crystal0.wav"), 0u);
}

TEST_F(AudioTest, RandomSampleLoadsTheVariantFiles) {
    content.write_file("bat0.wav", tone_wav(50));
    content.write_file("bat1.wav", tone_wav(50));
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    for (int i = 0; i < 16; ++i) audio.play_random_sample("bat.wav", 2);
    // Holds however the draws fall, since both files a draw may pick exist; a number outside 0 and
    // 1 would be reported as missing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AudioTest, StopSamplesHaltsEveryChannel) {
    Audio audio(Audio::Config{});
    audio.play_sample("long.wav");
    audio.play_sample("long.wav");
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.stop_samples();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, SameTrackKeepsPlayingAndStopLetsItStartAgain) {
    Audio audio(Audio::Config{});
    audio.play_music("song.wav", true);
    EXPECT_EQ(audio.current_track(), "song.wav");
    EXPECT_TRUE(audio.music_playing());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    // The first fade must be over before the track is asked for again, or a restarted fade could
    // not be told from the one still running.
    ASSERT_TRUE(wait_for_fading(MIX_NO_FADING));

    audio.play_music("song.wav", true);
    EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING) << "asking again must not restart the fade";

    audio.stop_music();
    // The track name is cleared at once, while the sound itself is still fading out. That lets the
    // same name start afresh below instead of counting as already playing.
    EXPECT_EQ(audio.current_track(), "");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);

    audio.play_music("song.wav", true);
    EXPECT_EQ(audio.current_track(), "song.wav");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_TRUE(audio.music_playing());

    audio.play_music("tune.wav", true);
    EXPECT_EQ(audio.current_track(), "tune.wav");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);

    audio.stop_music();
    audio.play_music("song.wav", true);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_TRUE(audio.music_playing());
}

TEST_F(AudioTest, MissingTrackIsReportedOnceAndStillBecomesCurrent) {
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    audio.play_music("captain.ogg", true);
    audio.play_music("captain.ogg", true);
    audio.play_music("broken.ogg", true);
    // Another failed track came in between, so remembering just the latest failure would report
    // captain.ogg a second time.
    audio.play_music("captain.ogg", true);
    EXPECT_EQ(audio.load_music("broken.ogg"), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(audio.current_track(), "captain.ogg");
    EXPECT_FALSE(audio.music_playing());
    EXPECT_EQ(count(errors, "\n"), 2u) << errors;
    EXPECT_EQ(count(errors, "Couldn't load music content/captain.ogg: "), 1u) << errors;
    EXPECT_EQ(count(errors, "Couldn't load music content/broken.ogg: "), 1u) << errors;
}

TEST_F(AudioTest, MusicVolumeMapsTenLevelsOntoTheMixer) {
    Audio audio(Audio::Config{});
    // The expected volumes are level * 128 / 10 rounded down: 1 gives 12.8 and so 12, 9 gives
    // 115.2 and so 115. Passing -1 to Mix_VolumeMusic reads the volume without changing it.
    for (auto [level, mixer] : {std::pair{10, 128}, {5, 64}, {1, 12}, {0, 0}, {9, 115}}) {
        audio.music_volume(level);
        EXPECT_EQ(Mix_VolumeMusic(-1), mixer) << level;
    }
}

// A FIFO with no writer, or a link to a device, would block or never end; each
// is named once with the reason, and the game goes on without it.
TEST_F(AudioTest, AssetsThatAreNoRegularFilesOrEmptyAreNamedOnceWithTheReason) {
    ASSERT_EQ(mkfifo(content.path("alert.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", content.path("captain.ogg"));
    content.write_file("empty.wav", "");
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        audio.play_sample("alert.wav");
        audio.play_music("captain.ogg", true);
        // Clears the current track, so the second round really asks for captain.ogg again instead
        // of finding it already current.
        audio.stop_music();
        audio.play_sample("empty.wav");
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors,
              "Couldn't load sample content/alert.wav: not a regular file (a FIFO)\n"
              "Couldn't load music content/captain.ogg: not a regular file (a device)\n"
              "Couldn't load sample content/empty.wav: empty file\n");
}

TEST_F(AudioTest, AMissingSampleNamesTheFileAndTheReason) {
    Audio audio(Audio::Config{});
    testing::internal::CaptureStderr();
    audio.play_sample("missing.wav");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Couldn't load sample content/missing.wav: No such file or directory\n");
}

// Tracks stream from their bytes while they play; the bytes must stay.
TEST_F(AudioTest, AMusicTrackPlaysOnFromItsBytes) {
    Audio audio(Audio::Config{});
    audio.play_music("song.wav", true);
    ASSERT_TRUE(wait_for_fading(MIX_NO_FADING));
    audio.play_music("tune.wav", true);
    ASSERT_TRUE(wait_for_fading(MIX_NO_FADING));
    // Needed besides the wait, because SDL_mixer also reports no fading when no music plays at
    // all.
    EXPECT_TRUE(audio.music_playing());
}

class NoAudioDevice : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // With the subsystem shut down, opening a device has to start it again, and the driver
        // name set next is read at that point.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    void TearDown() override {
        // Puts the working driver name back for the tests that run after this one in the same
        // process.
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        AudioTest::TearDown();
    }
    std::string const driver = std::getenv("SDL_AUDIODRIVER");
};

TEST_F(NoAudioDevice, IsNamedOnceWithSdlsReasonAndNoAssetIsReported) {
    // Capturing begins before Audio is built, so a message printed while it opens the device is
    // caught as well.
    testing::internal::CaptureStderr();
    {
        Audio audio(Audio::Config{});
        audio.play_music("captain.ogg", true);
        audio.play_sample("blip.wav");
        audio.play_sample("missing.wav");
        audio.play_random_sample("beep.wav", 8);
        audio.stop_samples();
        audio.stop_music();
        EXPECT_EQ(audio.current_track(), "");
        // Requests are counted even when there is no device to play them.
        EXPECT_EQ(audio.times_played("blip.wav"), 1u);
    }
    std::string const errors = testing::internal::GetCapturedStderr();
    // The whole text is compared: captain.ogg and missing.wav do not exist and would each add a
    // line if loading were tried and reported.
    EXPECT_EQ(errors,
              "Cannot open an audio device: Audio target 'no-such-driver' not available. "
              "Playing on without sound.\n");
}
