/*
 * Checks a Graphics device by asking SDL what really happened: window rectangles, flags, draw
 * state, stderr text and pixels read back from the picture. Simple drawing tests work through a
 * Canvas, while tests that need a special configuration build a Graphics from Canvas::config
 * themselves. The latter follow a fixed order: choose the headless drivers, start SDL video,
 * construct the device, let it go out of scope, then quit video. Window placement is tested both
 * as plain arithmetic through Graphics::place_window and on live windows, whose expected
 * rectangles partly come from that same function. Environment variables and the stderr capture
 * belong to the whole process, so tests that change them put them back.
 */
#include "support/Canvas.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// Colours are packed with red in the highest byte and alpha in the lowest, so these four are fully
// opaque and can be compared directly with a pixel read from the canvas.
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0x00FF00FFu;
constexpr std::uint32_t kBlue = 0x0000FFFFu;
constexpr std::uint32_t kYellow = 0xFFFF00FFu;

// Four quadrants of distinct colours, so any mirroring or turn shows.
std::uint32_t quadrants(int x, int y, int size) {
    // The halves meet at size / 2, which belongs to the right and bottom side: with size 4,
    // columns 0 and 1 are left, 2 and 3 are right.
    bool const right = x >= size / 2;
    bool const bottom = y >= size / 2;
    if (!bottom) return right ? kGreen : kRed;
    return right ? kYellow : kBlue;
}

// The window the device should have made on the display it is on.
SDL_Rect fitted_window(Graphics const& graphics, int scale) {
    // Needs an open window, since the display is looked up from it. No borders and no remembered
    // size are passed, so the answer is the plain fit: the largest scale up to the given one,
    // centred in the usable area.
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(graphics.window()), &usable);
    return Graphics::place_window(usable, {}, graphics.width(), graphics.height(), scale).window;
}

// Reads the rectangle from SDL rather than from the device, and uses EXPECT so that one wrong
// coordinate does not hide the others.
void expect_window(Graphics const& graphics, SDL_Rect const& expected) {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(graphics.window(), &x, &y);
    SDL_GetWindowSize(graphics.window(), &w, &h);
    EXPECT_EQ(x, expected.x);
    EXPECT_EQ(y, expected.y);
    EXPECT_EQ(w, expected.w);
    EXPECT_EQ(h, expected.h);
}

// Counts overlapping hits too, because the search resumes one character after the start of the
// last one: "aa" is found twice in "aaa". The tests use it with "\n" to count messages.
int count(std::string const& haystack, std::string const& needle) {
    int n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

TEST(GraphicsDevice, OpensAScaledResizableWindowAroundTheLogicalPicture) {
    Canvas canvas(512, 448, 2);
    Graphics& graphics = *canvas.graphics;
    EXPECT_TRUE(graphics.usable()) << graphics.reason();
    expect_window(graphics, fitted_window(graphics, 2));
    int w = 0;
    int h = 0;
    SDL_RenderGetLogicalSize(graphics.renderer(), &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 448);
    EXPECT_EQ(graphics.width(), 512);
    EXPECT_EQ(graphics.height(), 448);
    // Integer scaling together with nearest sampling keeps each logical pixel a sharp square, even
    // when the window is not a whole multiple of the picture.
    EXPECT_TRUE(SDL_RenderGetIntegerScale(graphics.renderer()));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "nearest");
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(graphics.renderer(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    Uint32 const flags = SDL_GetWindowFlags(graphics.window());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    // SDL's desktop full-screen flag contains this bit as well, so one test rules out both
    // full-screen modes.
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_STREQ(SDL_GetWindowTitle(graphics.window()), "canvas");
}

TEST(GraphicsDevice, NeverSmallerThanThePictureAtScaleOne) {
    Canvas canvas(512, 448, 2);
    int w = 0;
    int h = 0;
    SDL_GetWindowMinimumSize(canvas.graphics->window(), &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 448);
    // Both sides are below the minimum, so SDL must raise both; the size read back is the minimum,
    // not the one asked for.
    SDL_SetWindowSize(canvas.graphics->window(), 400, 300);
    SDL_GetWindowSize(canvas.graphics->window(), &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 448);
}

TEST(GraphicsDevice, ToggleFullscreenTwiceRestoresThePlayersWindowSize) {
    Canvas canvas(512, 448, 2);
    Graphics& graphics = *canvas.graphics;
    // 700 x 500 is no whole multiple of 512 x 448, so a window that fell back to a fitted scale
    // could not pass for a restored one.
    SDL_SetWindowSize(graphics.window(), 700, 500);
    EXPECT_EQ(graphics.window_size().x, 700);

    graphics.toggle_fullscreen();
    EXPECT_TRUE(graphics.fullscreen());
    // The desktop flag is made of several bits, one shared with ordinary full-screen. Comparing
    // the masked value with the whole flag tells the two apart, where a test for non-zero would
    // not.
    EXPECT_EQ(SDL_GetWindowFlags(graphics.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    // Full-screen, the window's size is still the one it will come back to.
    EXPECT_EQ(graphics.window_size().x, 700);
    EXPECT_EQ(graphics.window_size().y, 500);

    graphics.toggle_fullscreen();
    EXPECT_FALSE(graphics.fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(graphics.window()) & SDL_WINDOW_FULLSCREEN);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(graphics.window()), &usable);
    // Coming back restores the size and centres the window on its display. On a usable area of
    // 1024 x 768 at the origin, the corner would be at (162, 134).
    expect_window(graphics,
                  {usable.x + (usable.w - 700) / 2, usable.y + (usable.h - 500) / 2, 700, 500});
}

TEST(GraphicsDevice, OpensAtTheRememberedSizeOnlyWhileItFits) {
    HeadlessDevices::choose_drivers();
    // Video is started here because the usable bounds are needed before any device exists. SDL
    // counts these starts, so the matching quit at the end only gives up the test's own hold.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Else the window takes the fitted scale.
    for (SDL_Point const remembered :
         {SDL_Point{700, 500}, SDL_Point{0, 0}, SDL_Point{usable.w + 1, 500}}) {
        // The three sizes stand for one that fits, none remembered, and one a single pixel wider
        // than the display allows. Each pass builds a new device, which is gone before the next
        // begins.
        Graphics::Config config = Canvas::config(512, 448, 2);
        config.window_width = remembered.x;
        config.window_height = remembered.y;
        Graphics graphics(config);
        SCOPED_TRACE(std::to_string(remembered.x) + "x" + std::to_string(remembered.y));
        // Only the 700 x 500 case expects its own size, centred; the other two must give the same
        // window as if nothing had been remembered.
        expect_window(graphics, remembered.x == 700
                                    ? SDL_Rect{usable.x + (usable.w - 700) / 2,
                                               usable.y + (usable.h - 500) / 2, 700, 500}
                                    : fitted_window(graphics, 2));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// One placement problem and its answer, as pure numbers, so displays of any size can be tried
// without having one.
struct Fit {
    std::string name;
    // The origin need not be zero: a panel moves it down and a second display moves it right, and
    // the expected position has to include that offset.
    SDL_Rect usable;
    // The top border comes first. Borders count towards the fit: 896 rows and a title bar of 30
    // need 926, so a usable height of 920 drops scale 2 to scale 1.
    Graphics::Borders borders;
    // An upper limit, not a demand. Scale 3 needs 1536 x 1344, so on 1920 x 1080 it steps down to
    // 2, while scale 2 stays 2 even on 3840 x 2160.
    int scale;
    // Found from the picture and the display alone, even when a remembered size is kept: 1500 x
    // 1000 on 1920 x 1080 still reports 2. It never goes below 1, even where the picture does not
    // fit.
    int expected_scale;
    // The inside of the window, without borders. With usable {0, 27, 1920, 1053} and borders {37,
    // 1, 1, 1}, the outer height is 934, leaving (1053 - 934) / 2 = 59 above it, so y is 27 + 59 +
    // 37 = 123. If the window is larger than the usable area, it keeps the top left corner, moved
    // only by the borders.
    SDL_Rect expected;
    // The window's inside as the player left it; 0 x 0 for none.
    SDL_Point remembered{0, 0};
};

// GoogleTest finds this through the type's namespace, so it must stay beside Fit; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(Fit const& c, std::ostream* os) { *os << c.name; }

class WindowFit : public testing::TestWithParam<Fit> {};

// A remembered size is kept only if it is at least the picture in both directions and still fits
// with its borders. 511 x 448 is one column too narrow, and 1500 x 1051 under a title bar of 30
// needs 1081 of 1080 rows; both fall back to the fitted scale.
TEST_P(WindowFit, KeepsARememberedSizeThatFitsElseTakesTheLargestScaleThatFits) {
    Fit const& c = GetParam();
    Graphics::Placement const placement =
        Graphics::place_window(c.usable, c.borders, 512, 448, c.scale, c.remembered);
    EXPECT_EQ(placement.scale, c.expected_scale);
    EXPECT_EQ(placement.window.x, c.expected.x);
    EXPECT_EQ(placement.window.y, c.expected.y);
    EXPECT_EQ(placement.window.w, c.expected.w);
    EXPECT_EQ(placement.window.h, c.expected.h);
}

// 512 x 448 at scale 2 is 1024 x 896.
INSTANTIATE_TEST_SUITE_P(
    GraphicsDevice, WindowFit,
    testing::Values(
        Fit{"full_hd", {0, 0, 1920, 1080}, {}, 2, 2, {448, 92, 1024, 896}},
        Fit{"exactly_fits", {0, 0, 1024, 896}, {}, 2, 2, {0, 0, 1024, 896}},
        Fit{"one_row_short", {0, 0, 1024, 895}, {}, 2, 1, {256, 223, 512, 448}},
        Fit{"laptop", {0, 0, 1366, 768}, {}, 2, 1, {427, 160, 512, 448}},
        Fit{"panel_and_title_bar", {0, 27, 1920, 1053}, {37, 1, 1, 1}, 2, 2, {448, 123, 1024, 896}},
        Fit{"title_bar_tips_it_over", {0, 0, 1920, 920}, {30, 0, 0, 0}, 2, 1, {704, 251, 512, 448}},
        Fit{"second_display", {1920, 0, 1280, 1024}, {}, 2, 2, {2048, 64, 1024, 896}},
        Fit{"never_grows_past_the_scale", {0, 0, 3840, 2160}, {}, 2, 2, {1408, 632, 1024, 896}},
        Fit{"larger_scale_steps_down", {0, 0, 1920, 1080}, {}, 3, 2, {448, 92, 1024, 896}},
        Fit{"too_small_for_one_keeps_the_corner",
            {100, 50, 400, 300},
            {20, 0, 0, 0},
            2,
            1,
            {100, 70, 512, 448}},
        Fit{"remembered_fits", {0, 0, 1920, 1080}, {}, 2, 2, {210, 40, 1500, 1000}, {1500, 1000}},
        Fit{"remembered_none", {0, 0, 1920, 1080}, {}, 2, 2, {448, 92, 1024, 896}, {0, 0}},
        Fit{"remembered_exactly_fits_with_borders",
            {0, 27, 1920, 1053},
            {37, 1, 1, 1},
            2,
            2,
            {1, 64, 1918, 1015},
            {1918, 1015}},
        Fit{"remembered_too_high_for_its_title_bar",
            {0, 0, 1920, 1080},
            {30, 0, 0, 0},
            2,
            2,
            {448, 107, 1024, 896},
            {1500, 1051}},
        Fit{"remembered_smaller_than_the_picture",
            {0, 0, 1920, 1080},
            {},
            2,
            2,
            {448, 92, 1024, 896},
            {511, 448}},
        Fit{"remembered_a_pixel_too_wide",
            {0, 0, 1920, 1080},
            {},
            2,
            2,
            {448, 92, 1024, 896},
            {1921, 500}},
        Fit{"remembered_the_picture_itself",
            {0, 0, 1366, 768},
            {},
            2,
            1,
            {427, 160, 512, 448},
            {512, 448}},
        Fit{"remembered_on_a_second_display",
            {1920, 0, 1280, 1024},
            {},
            2,
            2,
            {2010, 62, 1100, 900},
            {1100, 900}}),
    [](testing::TestParamInfo<Fit> const& info) { return info.param.name; });

TEST(GraphicsDevice, StartsOnTheDesktopWhenAskedFullscreen) {
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    {
        // The inner block ends the device before the test quits video, so the window is not left
        // to outlive its subsystem.
        Graphics::Config config = Canvas::config(512, 448, 2);
        config.fullscreen = true;
        Graphics graphics(config);
        EXPECT_TRUE(graphics.fullscreen());
        EXPECT_EQ(SDL_GetWindowFlags(graphics.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
                  static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GraphicsDevice, ClearFillsWithTheColourAndSetColourSplitsRgba) {
    Canvas canvas(8, 8);
    canvas.graphics->clear(0x12345678u);
    // The mask drops the alpha byte, so only red, green and blue are compared and 0x78 plays no
    // part.
    EXPECT_EQ(canvas.at(0, 0) & 0xFFFFFF00u, 0x12345600u);
    // The value is above the largest int, so it arrives negative. Its top byte, 0x89, must still
    // come out as red without the sign spilling into it.
    canvas.graphics->set_color(static_cast<int>(0x89ABCDEFu));
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(canvas.graphics->renderer(), &r, &g, &b, &a);
    EXPECT_EQ(r, 0x89);
    EXPECT_EQ(g, 0xAB);
    EXPECT_EQ(b, 0xCD);
    EXPECT_EQ(a, 0xEF);
    // Without an argument the picture turns opaque black, whatever draw colour was set just
    // before.
    canvas.graphics->clear();
    EXPECT_EQ(canvas.at(7, 7), 0x000000FFu);
}

// SDL's software renderer says it waits for the display whatever it was
// asked; vsync is only on where it was asked for, by the configuration or by
// SDL_RENDER_VSYNC, which overrides it.
TEST(GraphicsDevice, VsyncIsOnlyWhereItWasAskedFor) {
    struct Case {
        char const* variable;
        bool configured;
        bool expected;
    };
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The variable wins in both directions: "0" turns off a configured vsync and "1" turns on one
    // that was not configured. Only when it is unset does the configuration decide.
    for (Case const c : {Case{nullptr, false, false}, Case{nullptr, true, true},
                         Case{"0", true, false}, Case{"1", false, true}}) {
        // Must be set before the device is constructed, as the choice is made there.
        if (c.variable != nullptr) setenv("SDL_RENDER_VSYNC", c.variable, 1);
        Graphics::Config config = Canvas::config(64, 64, 1);
        config.vsync = c.configured;
        Graphics graphics(config);
        // Cleared within each pass, so a following case with no variable does not inherit the last
        // value.
        unsetenv("SDL_RENDER_VSYNC");
        EXPECT_EQ(graphics.vsync(), c.expected)
            << "SDL_RENDER_VSYNC=" << (c.variable != nullptr ? c.variable : "(unset)")
            << ", configured " << c.configured;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A device that finds no display must say so rather than run on invisibly.
TEST(GraphicsDevice, AnInvisibleDriverNobodyAskedForIsNotUsable) {
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Copied into a string because the pointer from getenv may not survive unsetenv. It also
    // relies on choose_drivers having set the variable, since a string cannot be built from null.
    std::string const requested = std::getenv("SDL_VIDEODRIVER");
    // Video is already running, so this does not change the driver in use; it only removes the
    // sign that somebody asked for it. The same driver is then refused here and accepted once the
    // variable is back.
    unsetenv("SDL_VIDEODRIVER");
    {
        Graphics graphics(Canvas::config(64, 64, 1));
        EXPECT_FALSE(graphics.usable());
        EXPECT_NE(graphics.reason().find("offscreen"), std::string::npos) << graphics.reason();
    }
    setenv("SDL_VIDEODRIVER", requested.c_str(), 1);
    {
        Graphics graphics(Canvas::config(64, 64, 1));
        EXPECT_TRUE(graphics.usable()) << graphics.reason();
        EXPECT_TRUE(graphics.reason().empty());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Where OpenGL cannot be had, the window is drawn by SDL's software renderer.
TEST(GraphicsDevice, WithoutAnAcceleratedRendererItDrawsInSoftwareAndSaysSoOnce) {
    HeadlessDevices::choose_drivers();
    // Pointing SDL at an EGL library that does not exist makes OpenGL unavailable even on a
    // machine that has it. It is unset at the end so that later tests get their usual driver.
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    {
        Graphics::Config config = Canvas::config(64, 64, 1);
        config.accelerated = true;
        // The capture spans only the constructor, so the single line counted below must come from
        // creating the device.
        testing::internal::CaptureStderr();
        Graphics graphics(config);
        std::string const said = testing::internal::GetCapturedStderr();
        // An assertion rather than an expectation, because the checks after it need a working
        // renderer.
        ASSERT_TRUE(graphics.usable()) << graphics.reason();
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(graphics.renderer(), &info);
        EXPECT_STREQ(info.name, "software");
        EXPECT_EQ(count(said, "\n"), 1) << said;
        EXPECT_NE(said.find("No accelerated renderer could be created"), std::string::npos) << said;
        // Clearing and reading back one pixel shows that the fallback really draws, beyond merely
        // having the right name.
        graphics.clear(0x336699FFu);
        Uint32 pixel = 0;
        SDL_Rect const one{0, 0, 1, 1};
        // The pixel format packs red highest, like the colours used here, so the result compares
        // as a plain number. The pitch of 4 is one row of one four-byte pixel.
        SDL_RenderReadPixels(graphics.renderer(), &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
        EXPECT_EQ(pixel, 0x336699FFu);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEO_EGL_DRIVER");
}

TEST(GraphicsDevice, TheWindowsIconIsReadFromTheContentFolder) {
    TempContent content;
    content.write_png("icon.png", 4, 4, [](int x, int y) { return quadrants(x, y, 4); });
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The first name exists and must load silently; the second does not, and the device must still
    // be usable.
    for (char const* icon : {"icon.png", "missing.png"}) {
        Graphics::Config config = Canvas::config(64, 64, 1);
        config.content = "content/";
        config.icon = icon;
        testing::internal::CaptureStderr();
        Graphics graphics(config);
        std::string const said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(graphics.usable()) << graphics.reason();
        // A missing icon costs one line and nothing else.
        EXPECT_EQ(said.empty(), icon == std::string("icon.png")) << said;
        EXPECT_EQ(count(said, "\n"), icon == std::string("icon.png") ? 0 : 1) << said;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GraphicsDevice, WithoutAWindowItSaysWhyAndDrawingIsHarmless) {
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    {
        // SDL refuses windows wider than 16384 pixels.
        Graphics graphics(Canvas::config(20000, 64, 1));
        EXPECT_FALSE(graphics.usable());
        EXPECT_EQ(graphics.window(), nullptr);
        // The reason must name the step that failed and also carry SDL's own explanation.
        EXPECT_NE(graphics.reason().find("window"), std::string::npos) << graphics.reason();
        EXPECT_NE(graphics.reason().find("too large"), std::string::npos) << graphics.reason();
        // These calls have no expectations: the test passes if they return with neither window nor
        // renderer behind them.
        graphics.clear();
        graphics.draw_line({0, 0}, {5, 3}, 0xFFFFFFFFu);
        graphics.draw_circle({5, 5}, 3, 0xFFFFFFFFu, true);
        graphics.toggle_fullscreen();
        graphics.flip();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each test gets a new folder and a new device, so no image is cached from an earlier one. The
// order of the members matters: graphics refers into canvas, which must be built first, and the
// canvas is destroyed before the folder.
class ImageCache : public ::testing::Test {
protected:
    TempContent content;
    Canvas canvas{16, 16};
    Graphics& graphics = *canvas.graphics;
};

// Each of the 2 x 2 source pixels covers 8 x 8 of the 16 x 16 picture. (7, 7) is therefore the
// last red pixel and (8, 0) the first green one, which also shows that no colours are mixed at the
// edge.
TEST_F(ImageCache, BlitWithNullRectanglesStretchesTheWholeImageOverThePicture) {
    content.write_png("quad.png", 2, 2, [](int x, int y) { return quadrants(x, y, 2); });
    graphics.blit("quad.png", nullptr, nullptr);
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(7, 7), kRed);
    EXPECT_EQ(canvas.at(8, 0), kGreen);
    EXPECT_EQ(canvas.at(0, 15), kBlue);
    EXPECT_EQ(canvas.at(15, 15), kYellow);
}

TEST_F(ImageCache, BlitCopiesTheSourceRectangleToTheDestination) {
    content.write_png("quad.png", 4, 4, [](int x, int y) { return quadrants(x, y, 4); });
    SDL_Rect const source{2, 2, 2, 2};
    SDL_Rect const destination{5, 6, 2, 2};
    graphics.blit("quad.png", &source, &destination);
    // The source is the yellow quadrant alone, so exactly its four pixels may be lit; a fifth
    // would mean the copy spilled over.
    EXPECT_EQ(canvas.lit().size(), 4u);
    EXPECT_EQ(canvas.at(5, 6), kYellow);
    EXPECT_EQ(canvas.at(6, 7), kYellow);
}

TEST_F(ImageCache, ReadsEachImageOnceAndKeepsIt) {
    content.write_png("once.png", 1, 1, [](int, int) { return kRed; });
    SDL_Texture* first = graphics.load_image("once.png");
    // Without this, two failed loads would both give null and pass as the same texture.
    ASSERT_NE(first, nullptr);
    // The file changes colour behind the cache's back. The same pointer and a red pixel afterwards
    // show that it was not read again.
    content.write_png("once.png", 1, 1, [](int, int) { return kBlue; });
    EXPECT_EQ(graphics.load_image("once.png"), first);
    graphics.blit("once.png", nullptr, nullptr);
    EXPECT_EQ(canvas.at(3, 3), kRed);
}

// A failure is remembered as well: three requests through three different calls give one message,
// so a missing image drawn every frame does not flood the log.
TEST_F(ImageCache, MissingImageIsReportedOnceByNameAndDrawsNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(graphics.load_image("missing.png"), nullptr);
    graphics.blit("missing.png", nullptr, nullptr);
    graphics.blit_ex("missing.png", nullptr, nullptr, 1.0f, nullptr, Graphics::FlipDirection::None);
    std::string const err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with this text.
    EXPECT_EQ(err.rfind("Unable to load missing.png: ", 0), 0u) << err;
    EXPECT_EQ(count(err, "\n"), 1);
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(canvas.lit().empty());
}

TEST_F(ImageCache, CorruptImageIsOneMessageAndANullTexture) {
    content.write_file("broken.png", "this is no picture");
    testing::internal::CaptureStderr();
    EXPECT_EQ(graphics.load_image("broken.png"), nullptr);
    // The second request must get null again without a second message, just as for a file that is
    // not there.
    EXPECT_EQ(graphics.load_image("broken.png"), nullptr);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "Unable to load broken.png: "), 1) << err;
    EXPECT_EQ(count(err, "\n"), 1) << err;
}

TEST_F(ImageCache, NamesDifferingInCaseAreDifferentImages) {
    content.write_png("tile.png", 1, 1, [](int, int) { return kRed; });
    // Needs a file system that tells case apart; elsewhere this would overwrite the first file and
    // both halves would show one colour.
    content.write_png("Tile.png", 1, 1, [](int, int) { return kBlue; });
    SDL_Rect const left{0, 0, 8, 16};
    SDL_Rect const right{8, 0, 8, 16};
    graphics.blit("tile.png", nullptr, &left);
    graphics.blit("Tile.png", nullptr, &right);
    EXPECT_NE(graphics.load_image("tile.png"), graphics.load_image("Tile.png"));
    EXPECT_EQ(canvas.at(2, 2), kRed);
    EXPECT_EQ(canvas.at(12, 2), kBlue);
}

TEST_F(ImageCache, NamesMayHoldFolders) {
    std::filesystem::create_directories(content.path("fonts"));
    content.write_png("fonts/tiny.png", 1, 1, [](int, int) { return kGreen; });
    graphics.blit("fonts/tiny.png", nullptr, nullptr);
    EXPECT_EQ(canvas.at(4, 4), kGreen);
}

// Turning an image about its middle and mirroring it are checked by the colours that end up in two
// opposite corners.
struct FlipCase {
    Graphics::FlipDirection flip;
    float angle;
    std::uint32_t top_left;
    std::uint32_t bottom_right;
};

// Prints the flip as a number, so a value outside the enumeration can be shown too.
void PrintTo(FlipCase const& c, std::ostream* out) {
    *out << "flip " << static_cast<int>(c.flip) << " angle " << c.angle;
}

class BlitEx : public ::testing::TestWithParam<FlipCase> {};

TEST_P(BlitEx, MirrorsAndTurnsTheImage) {
    TempContent content;
    Canvas canvas(16, 16);
    content.write_png("quad.png", 8, 8, [](int x, int y) { return quadrants(x, y, 8); });
    // The image is drawn at its own size over pixels 4 to 11, with its middle at (8, 8). (5, 5)
    // and (10, 10) lie well inside opposite quadrants, away from edges where a turn could round
    // either way.
    SDL_Rect const destination{4, 4, 8, 8};
    canvas.graphics->blit_ex("quad.png", nullptr, &destination, GetParam().angle, nullptr,
                             GetParam().flip);
    EXPECT_EQ(canvas.at(5, 5), GetParam().top_left);
    EXPECT_EQ(canvas.at(10, 10), GetParam().bottom_right);
    // Outside the destination the canvas must stay black.
    EXPECT_EQ(canvas.at(2, 2), 0x000000FFu);
}

// Angles are in radians, so this is half a turn.
constexpr float kPiF = 3.14159265f;

// Positive angles turn clockwise: after a quarter turn the blue bottom left quadrant is at the top
// left and green is at the bottom right. The flip value 5 names no direction and must draw the
// image unmirrored.
INSTANTIATE_TEST_SUITE_P(
    Flips, BlitEx,
    ::testing::Values(FlipCase{Graphics::FlipDirection::None, 0.0f, kRed, kYellow},
                      FlipCase{Graphics::FlipDirection::Horizontal, 0.0f, kGreen, kBlue},
                      FlipCase{Graphics::FlipDirection::Vertical, 0.0f, kBlue, kGreen},
                      FlipCase{Graphics::FlipDirection::Both, 0.0f, kYellow, kRed},
                      FlipCase{static_cast<Graphics::FlipDirection>(5), 0.0f, kRed, kYellow},
                      FlipCase{Graphics::FlipDirection::None, kPiF, kYellow, kRed},
                      FlipCase{Graphics::FlipDirection::None, kPiF / 2, kBlue, kGreen}));

}  // namespace
