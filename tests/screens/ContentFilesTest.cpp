/*
 * Checks that the image, font, sample and music files load and have the shape that drawing and
 * playback count on. The image tests compare sizes and read alpha values from pixels, after
 * converting to a known byte layout where they need to. The audio tests share one mixer device,
 * opened before the first of them and closed after the last, since SDL_mixer can load sounds only
 * while a device is open. A new asset is covered once its name is added to the lists here.
 */
#include "engine/HeadlessDevices.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The real assets under content/, as the game names them. Tests run from the
// project root, so these paths are the game's own.
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct ImageFile {
    char const* name;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ImageFile. Without it a failing parameter would be printed as raw bytes.
void PrintTo(ImageFile const& file, std::ostream* out) {
    *out << file.name << " " << file.width << "x" << file.height;
}

constexpr ImageFile kImages[] = {
    {"title.png", 512, 448},    {"bridge.png", 512, 448},    {"alerts.png", 240, 336},
    {"ui.png", 32, 8},          {"terrain.png", 256, 128},   {"sprites.png", 80, 64},
    {"objects.png", 128, 16},   {"text-white.png", 128, 96}, {"text-amber.png", 128, 96},
    {"text-tiny.png", 128, 48},
};

// Loads an image and converts it to 32-bit RGBA so that alpha can be read.
SurfacePtr load_rgba(std::string const& name) {
    // A missing or unreadable file gives null, which callers must check before they read pixels.
    SurfacePtr loaded(IMG_Load(("content/" + name).c_str()));
    if (!loaded) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Needs a surface from load_rgba and a point inside it; neither is checked. Rows are pitch bytes
// apart, which may be more than four times the width. RGBA32 stores R, G, B, A in that byte order
// on any machine, so the alpha of x = 2 is byte 11 of its row.
Uint8 alpha_at(SDL_Surface* surface, int x, int y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    return row[x * 4 + 3];
}

// Counts any alpha above zero, so faint pixels count as ink too. The rectangle must lie within the
// surface.
int opaque_pixels(SDL_Surface* surface, int x0, int y0, int w, int h) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            count += alpha_at(surface, x, y) > 0 ? 1 : 0;
        }
    }
    return count;
}

class ContentImages : public ::testing::TestWithParam<ImageFile> {
protected:
    static void SetUpTestSuite() {
        HeadlessDevices::choose_drivers();
        IMG_Init(IMG_INIT_PNG);
    }
};

TEST_P(ContentImages, LoadsWithItsSizeAndAnAlphaChannel) {
    ImageFile const& file = GetParam();
    // Loads the file directly and not through load_rgba, because the conversion there would give
    // every image an alpha mask and the last check could never fail.
    SurfacePtr surface(IMG_Load((std::string("content/") + file.name).c_str()));
    ASSERT_NE(surface, nullptr) << file.name << ": " << IMG_GetError();
    EXPECT_EQ(surface->w, file.width) << file.name;
    EXPECT_EQ(surface->h, file.height) << file.name;
    EXPECT_NE(surface->format->Amask, 0u) << file.name << " has no alpha channel";
}

INSTANTIATE_TEST_SUITE_P(GameImages, ContentImages, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageFile>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so text-white.png becomes text_white_png. The results must
                             // also differ from one another.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '.' || c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Fonts hold ASCII 32..126 in code order: the space cell and the unused 16th
// cell of the last row are blank, every letter and digit cell has ink.
TEST(ContentFonts, CellsFollowTheAsciiLayout) {
    HeadlessDevices::choose_drivers();
    struct Font {
        char const* name;
        int width;
        int height;
    };
    for (Font const& font : {Font{"text-white.png", 8, 16}, Font{"text-amber.png", 8, 16},
                             Font{"text-tiny.png", 8, 8}}) {
        SurfacePtr surface = load_rgba(font.name);
        ASSERT_NE(surface, nullptr) << font.name;
        // Since 32 is a multiple of 16, code % 16 is already the column. In an 8x16 font 'A' (65)
        // is in column 1 and row 33 / 16 = 2, so its cell starts at (8, 32); 127 falls in column
        // 15 and row 5, at (120, 80).
        auto cell_ink = [&](int code) {
            return opaque_pixels(surface.get(), (code % 16) * font.width,
                                 (code - 32) / 16 * font.height, font.width, font.height);
        };
        EXPECT_EQ(cell_ink(' '), 0) << font.name;
        EXPECT_EQ(cell_ink(127), 0) << font.name;
        for (int code : {'!', '0', '9', 'A', 'Z', 'a', 'z', '~'}) {
            EXPECT_GT(cell_ink(code), 0)
                << font.name << " cell of '" << static_cast<char>(code) << "'";
        }
    }
}

// The gauge pieces are drawn over the power fill from (6, 6) to (26, 10), so
// they must be see-through wherever the fill shows.
TEST(ContentUi, GaugePiecesLeaveTheFillVisible) {
    HeadlessDevices::choose_drivers();
    SurfacePtr ui = load_rgba("ui.png");
    ASSERT_NE(ui, nullptr);
    struct Piece {
        int frame;
        int screen_x;
    };
    // An end piece and two middle pieces, each 8 pixels wide, span x 4 to 27. The fill covers only
    // 6 to 25, so two columns at either end are skipped.
    for (Piece piece : {Piece{0, 4}, Piece{1, 12}, Piece{1, 20}}) {
        for (int sx = piece.screen_x; sx < piece.screen_x + 8; ++sx) {
            for (int sy = 6; sy < 10; ++sy) {
                if (sx < 6 || sx >= 26) {
                    continue;
                }
                // Turns a screen position into one in the image: the pieces are taken to start at
                // y = 4, so fill rows 6 to 9 are image rows 2 to 5. For frame 1 at x = 20, screen
                // column 25 is image column 8 + 25 - 20 = 13.
                EXPECT_EQ(alpha_at(ui.get(), piece.frame * 8 + sx - piece.screen_x, sy - 4), 0)
                    << "frame " << piece.frame << " covers the fill at (" << sx << ", " << sy
                    << ")";
            }
        }
    }
    EXPECT_GT(opaque_pixels(ui.get(), 24, 0, 8, 8), 0) << "the crystal icon is blank";
}

class ContentAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The drivers have to be chosen before SDL_Init, which opens the audio driver.
        HeadlessDevices::choose_drivers();
        SDL_Init(SDL_INIT_AUDIO);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        // Closes in the reverse order of opening: the mixer's device goes before the SDL audio
        // subsystem beneath it.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(ContentAudio, EverySampleVariantDecodes) {
    struct SampleSet {
        char const* stem;
        int variants;
    };
    std::vector<std::string> names = {"teleport.wav", "alert.wav"};
    for (SampleSet set : {SampleSet{"beep", 8}, SampleSet{"nope", 8}, SampleSet{"jetpack", 8},
                          SampleSet{"crystal", 2}, SampleSet{"bonk", 8}, SampleSet{"bat", 4}}) {
        for (int v = 0; v < set.variants; ++v) {
            // Variants count from 0, so beep gives beep0.wav to beep7.wav. With the two single
            // files that makes 40 names.
            names.push_back(set.stem + std::to_string(v) + ".wav");
        }
    }
    for (std::string const& name : names) {
        Mix_Chunk* chunk = Mix_LoadWAV(("content/" + name).c_str());
        // A file that fails to load ends the test here, so names later in the list are not tried
        // in that run.
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << name;
        Mix_FreeChunk(chunk);
    }
}

TEST_F(ContentAudio, MusicTracksDecodeAndLoopForAMinute) {
    for (char const* name : {"captain.ogg", "depths.ogg"}) {
        Mix_Music* music = Mix_LoadMUS((std::string("content/") + name).c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        // SDL_mixer reports an unknown duration as -1, which fails this check as well.
        EXPECT_GE(Mix_MusicDuration(music), 60.0) << name;
        EXPECT_DOUBLE_EQ(Mix_GetMusicLoopStartTime(music), 0.0) << name;
        EXPECT_GE(Mix_GetMusicLoopLengthTime(music), 60.0) << name << " lacks its loop tags";
        Mix_FreeMusic(music);
    }
}

}  // namespace
