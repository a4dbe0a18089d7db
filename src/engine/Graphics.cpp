/*
 * Opens the window and its SDL renderer, draws images and shapes into a picture of fixed logical
 * size, and saves that picture as a PNG. The constructor records a failure as text, so a caller
 * asks usable before drawing, and reason when that is false. Images are loaded on first use and
 * cached by name. Drawing goes to the renderer's current target, which save_picture switches to a
 * texture for one redraw. place_window works out the window's size from the space on the display,
 * at the start and on leaving full-screen mode.
 */
#include "engine/Graphics.h"

#include "engine/WholeFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colours are 0xRRGGBBAA; the casts keep the low byte of each shift. 0xFF800040 gives red 255,
// green 128, blue 0 and alpha 64.
void set_draw_color(SDL_Renderer* renderer, unsigned int color) {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 24),
                           static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color));
}

// Halves round away from zero, as roundf does; lroundf keeps out-of-range
// values (an infinite edge step) from being undefined behaviour.
int round_to_int(float value) { return static_cast<int>(std::lroundf(value)); }

SDL_RendererFlip to_sdl_flip(Graphics::FlipDirection flip) {
    switch (flip) {
    case Graphics::FlipDirection::Horizontal:
        return SDL_FLIP_HORIZONTAL;
    case Graphics::FlipDirection::Vertical:
        return SDL_FLIP_VERTICAL;
    case Graphics::FlipDirection::Both:
        return static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
    default:
        return SDL_FLIP_NONE;
    }
}

// An SDL stream that appends what is written to a string, so that an
// encoder's output can be checked whole before any of it reaches a file.
size_t append_to_string(SDL_RWops* stream, void const* bytes, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    try {
        out->append(static_cast<char const*>(bytes), size * count);
    } catch (std::bad_alloc const&) {
        // An exception must not pass through the encoder's C code; a count below the one asked for
        // reports the failure instead.
        return 0;
    }
    return count;
}

Sint64 string_size(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// Only the end can be asked for: the stream is written in one pass.
Sint64 string_seek(SDL_RWops* stream, Sint64 offset, int whence) {
    Sint64 const end = string_size(stream);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
    if (whence == RW_SEEK_SET && offset == end) return end;
    return SDL_SetError("a picture being encoded cannot be sought in");
}

size_t read_nothing(SDL_RWops* /*stream*/, void* /*bytes*/, size_t /*size*/, size_t /*count*/) {
    return 0;
}

// Nothing to close: the string belongs to encode_png, and the unique_ptr there frees the stream
// structure.
int keep_string(SDL_RWops* /*stream*/) { return 0; }

// The PNG of `picture`, or an empty string with SDL's error set.
std::string encode_png(SDL_Surface* picture) {
    // Declared before the stream that points to it, so that it outlives the stream.
    std::string png;
    std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)> stream(SDL_AllocRW(), SDL_FreeRW);
    if (!stream) return {};
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = string_size;
    stream->seek = string_seek;
    stream->read = read_nothing;
    stream->write = append_to_string;
    stream->close = keep_string;
    stream->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(picture, stream.get(), 0) != 0) return {};
    return png;
}

// SDL falls back to a driver that shows nothing when it finds no display; the
// game must not run on invisibly then, unless the user asked for such a driver.
bool invisible_driver_chosen_silently() {
    char const* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    char const* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested == nullptr || requested[0] == '\0';
}

}  // namespace

void Graphics::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

void Graphics::RendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}

void Graphics::TextureDeleter::operator()(SDL_Texture* texture) const {
    if (texture != nullptr) SDL_DestroyTexture(texture);
}

// Makes the window, then the renderer, then the settings that need both. A missing window or
// renderer returns early with failure set; an invisible driver also sets failure but lets the
// setup finish.
Graphics::Graphics(Config const& config) : config(config) {
    Uint32 window_flags = SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.accelerated) window_flags |= SDL_WINDOW_OPENGL;

    Uint32 renderer_flags = 0;
    if (config.accelerated) renderer_flags |= SDL_RENDERER_ACCELERATED;
    if (config.vsync) renderer_flags |= SDL_RENDERER_PRESENTVSYNC;

    auto const create_window = [&](Uint32 flags) {
        window_handle.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, config.width, config.height,
                                             flags));
    };
    create_window(window_flags);
    if (!window_handle && config.accelerated) {
        // Without OpenGL the window can still be drawn by software.
        report_software_fallback();
        create_window(window_flags & ~SDL_WINDOW_OPENGL);
        renderer_flags = SDL_RENDERER_SOFTWARE;
    }
    if (!window_handle) {
        failure = std::string("no window could be created (") + SDL_GetError() + ")";
        return;
    }
    // SDL's software renderer claims vsync even when it was not asked for;
    // SDL_RENDER_VSYNC, when set, overrides what the configuration asks.
    vsync_asked = SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, config.vsync ? SDL_TRUE : SDL_FALSE);
    create_renderer(renderer_flags);
    if (!renderer_handle) {
        failure = std::string("no renderer could be created (") + SDL_GetError() + ")";
        return;
    }
    if (invisible_driver_chosen_silently()) {
        char const* error = SDL_GetError();
        failure = std::string("no display was found and SDL fell back to its \"") +
                  SDL_GetCurrentVideoDriver() + "\" video driver, which shows nothing";
        if (error != nullptr && error[0] != '\0') failure += std::string(" (") + error + ")";
    }

    // Smaller, the window would crop the picture.
    SDL_SetWindowMinimumSize(window_handle.get(), config.width, config.height);
    if (failure.empty()) set_icon();
    if (!config.fullscreen) set_window_size();
    // SDL reads this hint when a texture is created, so it must be set before the first
    // load_image.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // From here on drawing uses logical coordinates and SDL scales them to the window. With
    // whole-number scaling, a 320 by 180 picture in a 1000 by 600 window is drawn 3 times as
    // large, 960 by 540, with borders of 20 and 30 pixels.
    SDL_RenderSetLogicalSize(renderer_handle.get(), config.width, config.height);
    SDL_RenderSetIntegerScale(renderer_handle.get(), config.integer_scale ? SDL_TRUE : SDL_FALSE);
    // Lets the alpha byte of shape colours take effect; SDL's default overwrites what is beneath.
    SDL_SetRenderDrawBlendMode(renderer_handle.get(), SDL_BLENDMODE_BLEND);
}

void Graphics::create_renderer(Uint32 flags) {
    renderer_handle.reset(SDL_CreateRenderer(window_handle.get(), -1, flags));
    if (renderer_handle || (flags & SDL_RENDERER_ACCELERATED) == 0) return;
    // Said before the second attempt, which could replace SDL's error text.
    report_software_fallback();
    renderer_handle.reset(SDL_CreateRenderer(window_handle.get(), -1, SDL_RENDERER_SOFTWARE));
}

void Graphics::report_software_fallback() {
    std::fprintf(stderr, "No accelerated renderer could be created (%s); drawing in software\n",
                 SDL_GetError());
}

// An icon that cannot be loaded is reported and the game goes on without it. SDL keeps its own
// copy of the pixels, so the surface can be freed on return.
void Graphics::set_icon() {
    if (config.icon.empty()) return;
    std::string const path = config.content + config.icon;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(IMG_Load(path.c_str()),
                                                                  SDL_FreeSurface);
    if (!icon) {
        std::fprintf(stderr, "Unable to load %s: %s\n", config.icon.c_str(), SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_handle.get(), icon.get());
}

Graphics::~Graphics() {
    // Textures go in the order of the cache, before the renderer that owns them.
    for (auto& entry : textures) entry.second.reset();
}

bool Graphics::usable() const { return failure.empty(); }

std::string const& Graphics::reason() const { return failure; }

// Returns the cached texture, or null when the image could not be turned into one. The cache keeps
// ownership, so callers must not destroy the result.
SDL_Texture* Graphics::load_image(std::string const& name) {
    // Keyed by the name alone: every path is the content folder + name, so the key
    // stays unique while a blit costs one lookup and no string building.
    auto found = textures.find(name);
    if (found != textures.end()) return found->second.get();

    std::string const path = config.content + name;
    RegularFile const file = DataPath::read_asset(path);
    SDL_Surface* surface = file.ok() ? IMG_Load_RW(file.stream(), 1) : nullptr;
    SDL_Texture* texture = nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "Unable to load %s: %s\n", name.c_str(),
                     file.ok() ? SDL_GetError() : file.error().c_str());
    } else {
        if (renderer_handle) texture = SDL_CreateTextureFromSurface(renderer_handle.get(), surface);
        SDL_FreeSurface(surface);
    }
    // A null result is stored too, so a missing image is read and reported once rather than on
    // each blit.
    textures.emplace(name, std::unique_ptr<SDL_Texture, TextureDeleter>(texture));
    return texture;
}

void Graphics::blit(std::string const& name, SDL_Rect const* source, SDL_Rect const* destination) {
    SDL_Texture* texture = load_image(name);
    if (texture == nullptr) return;
    SDL_RenderCopy(renderer_handle.get(), texture, source, destination);
}

void Graphics::blit_ex(std::string const& name, SDL_Rect const* source, SDL_Rect const* destination,
                       float angle, SDL_Point const* center, FlipDirection flip) {
    SDL_Texture* texture = load_image(name);
    if (texture == nullptr) return;
    // The angle comes in radians and SDL wants degrees: 1.5708 times 180 is 282.74, and divided by
    // pi that is 90. A positive angle turns clockwise.
    float const half_turns = angle * 180.0f;
    double const degrees = static_cast<double>(half_turns) / kPi;
    SDL_RenderCopyEx(renderer_handle.get(), texture, source, destination, degrees, center,
                     to_sdl_flip(flip));
}

// The result is a reason for failure, and Game::save_screenshot takes an empty one as success.
// draw gets this same object, so the usual drawing methods serve both the window and the file.
std::string Graphics::save_picture(std::string const& path,
                                   std::function<void(Graphics&)> const& draw) {
    SDL_Renderer* renderer = renderer_handle.get();
    if (renderer == nullptr) return "no renderer";
    // Drawn again into a texture of the logical size, the picture comes out
    // pixel for pixel, whatever the window's size and borders.
    std::unique_ptr<SDL_Texture, TextureDeleter> target(SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, config.width, config.height));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!target || !picture || SDL_SetRenderTarget(renderer, target.get()) != 0)
        return SDL_GetError();
    draw(*this);
    int const read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          picture->pixels, picture->pitch);
    // Reset before the result is tested, so that a failed read does not leave later frames going
    // to the texture.
    SDL_SetRenderTarget(renderer, nullptr);
    if (read != 0) return SDL_GetError();
    // Opaque, whatever blending left in the target's alpha.
    for (int y = 0; y < config.height; ++y) {
        // Steps by pitch, which may be more than width * 4 bytes. RGBA32 stores its bytes in the
        // order R, G, B, A, so alpha is at offset 3.
        auto* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < config.width; ++x) row[x * 4 + 3] = 255;
    }
    return save_png(picture.get(), path);
}

std::string Graphics::save_png(SDL_Surface* picture, std::string const& path) {
    // Encoded whole first, so that only a finished picture is written, and
    // written so that a failure leaves no file.
    std::string const png = encode_png(picture);
    if (png.empty()) return SDL_GetError();
    return WholeFile::write(path, png);
}

void Graphics::clear() { clear(0x000000FFu); }

// SDL clears the whole target, beyond the logical picture too, so the borders get the colour as
// well.
void Graphics::clear(unsigned int color) {
    set_draw_color(renderer_handle.get(), color);
    SDL_RenderClear(renderer_handle.get());
}

void Graphics::flip() { SDL_RenderPresent(renderer_handle.get()); }

// Sets the colour for drawing done directly through renderer(); the shape methods here set their
// own.
void Graphics::set_color(int color) {
    set_draw_color(renderer_handle.get(), static_cast<unsigned int>(color));
}

void Graphics::toggle_fullscreen() {
    // The window's size is kept for when it comes back.
    if (!config.fullscreen) {
        // Read before config.fullscreen changes, since window_size answers with the stored values
        // in full-screen mode.
        SDL_Point const size = window_size();
        config.window_width = size.x;
        config.window_height = size.y;
    }
    config.fullscreen = !config.fullscreen;
    SDL_SetWindowFullscreen(window_handle.get(),
                            config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!config.fullscreen) set_window_size();
}

// Finds the largest whole scale, up to the one given, at which the window fits between the
// borders, and centres it. With 1920 by 1040 usable, a top border of 30 and a 320 by 180 picture,
// scale 6 needs 1080 rows where 1010 are free, so 5 is taken: 1600 by 900 at (160, 85).
Graphics::Placement Graphics::place_window(SDL_Rect const& usable, Borders const& borders,
                                           int width, int height, int scale) {
    int const room_w = usable.w - borders.left - borders.right;
    int const room_h = usable.h - borders.top - borders.bottom;
    int fitting = scale;
    while (fitting > 1 && (fitting * width > room_w || fitting * height > room_h)) --fitting;
    fitting = std::max(fitting, 1);
    int const w = fitting * width;
    int const h = fitting * height;
    // Where even scale 1 does not fit, the max with 0 keeps the top left corner just inside the
    // borders instead of pushing it off the usable area.
    return {fitting,
            {usable.x + borders.left + std::max(0, (room_w - w) / 2),
             usable.y + borders.top + std::max(0, (room_h - h) / 2), w, h}};
}

Graphics::Placement Graphics::place_window(SDL_Rect const& usable, Borders const& borders,
                                           int width, int height, int scale, SDL_Point remembered) {
    Placement placement = place_window(usable, borders, width, height, scale);
    int const room_w = usable.w - borders.left - borders.right;
    int const room_h = usable.h - borders.top - borders.bottom;
    // A remembered size counts when it holds the whole picture and fits the display as it is now;
    // otherwise the scaled placement stands.
    if (remembered.x < width || remembered.y < height || remembered.x > room_w ||
        remembered.y > room_h)
        return placement;
    // The smaller whole ratio, so that the picture fits both ways: 1000 by 400 with a 320 by 180
    // picture gives min(3, 2), or 2. width and height are divisors here and must not be zero.
    placement.scale = std::min(remembered.x / width, remembered.y / height);
    placement.window = {usable.x + borders.left + (room_w - remembered.x) / 2,
                        usable.y + borders.top + (room_h - remembered.y) / 2, remembered.x,
                        remembered.y};
    return placement;
}

void Graphics::set_window_size() {
    SDL_Window* window = window_handle.get();
    int const display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_SetWindowSize(window, config.scale * config.width, config.scale * config.height);
        return;
    }
    Borders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
        borders = Borders();
    Placement const placement =
        place_window(usable, borders, config.width, config.height, config.scale,
                     {config.window_width, config.window_height});
    SDL_SetWindowSize(window, placement.window.w, placement.window.h);
    SDL_SetWindowPosition(window, placement.window.x, placement.window.y);
}

bool Graphics::fullscreen() const { return config.fullscreen; }

SDL_Point Graphics::window_size() const {
    SDL_Point size{config.window_width, config.window_height};
    if (!config.fullscreen && window_handle)
        SDL_GetWindowSize(window_handle.get(), &size.x, &size.y);
    return size;
}

bool Graphics::vsync() const {
    if (!vsync_asked) return false;
    SDL_RendererInfo info{};
    if (!renderer_handle || SDL_GetRendererInfo(renderer_handle.get(), &info) != 0) return false;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Gives 0 when the display or its mode cannot be read, which FramePacer takes as unknown.
int Graphics::refresh_rate() const {
    int const display = window_handle ? SDL_GetWindowDisplayIndex(window_handle.get()) : -1;
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

int Graphics::width() const { return config.width; }

int Graphics::height() const { return config.height; }

SDL_Window* Graphics::window() const { return window_handle.get(); }

SDL_Renderer* Graphics::renderer() const { return renderer_handle.get(); }

void Graphics::draw_pixel(Point p, unsigned int color) {
    set_draw_color(renderer_handle.get(), color);
    SDL_RenderDrawPoint(renderer_handle.get(), p.x, p.y);
}

// Lines along an axis go to SDL; others get one point per step along the longer axis, with the
// other coordinate interpolated and rounded. From (0,0) to (4,2) the y values 0, 0.5, 1, 1.5 and 2
// round to 0, 1, 1, 2 and 2.
void Graphics::draw_line(Point a, Point b, unsigned int color) {
    SDL_Renderer* renderer = renderer_handle.get();
    set_draw_color(renderer, color);
    if (a.y == b.y || a.x == b.x) {
        SDL_RenderDrawLine(renderer, a.x, a.y, b.x, b.y);
        return;
    }
    bool const major_is_y = std::abs(a.x - b.x) < std::abs(a.y - b.y);
    int const a_major = major_is_y ? a.y : a.x;
    int const b_major = major_is_y ? b.y : b.x;
    int const a_minor = major_is_y ? a.x : a.y;
    int const b_minor = major_is_y ? b.x : b.y;
    // Starts at the end with the smaller major coordinate, so swapping a and b gives the same
    // points.
    bool const a_first = a_major < b_major;
    int const s_major = a_first ? a_major : b_major;
    int const s_minor = a_first ? a_minor : b_minor;
    // At least 1, because lines along an axis returned above; the division by d below relies on
    // it.
    int const d = (a_first ? b_major : a_major) - s_major;
    int const m = (a_first ? b_minor : a_minor) - s_minor;
    for (int i = 0; i <= d; ++i) {
        float const t = static_cast<float>(i) / static_cast<float>(d);
        float const minor = static_cast<float>(s_minor) + t * static_cast<float>(m);
        int const major = s_major + i;
        int const rounded = round_to_int(minor);
        if (major_is_y) {
            SDL_RenderDrawPoint(renderer, rounded, major);
        } else {
            SDL_RenderDrawPoint(renderer, major, rounded);
        }
    }
}

void Graphics::draw_rect(Point a, Point b, unsigned int color, bool filled) {
    set_draw_color(renderer_handle.get(), color);
    // Column b.x and row b.y lie outside: (2,3) to (5,7) covers columns 2 to 4 and rows 3 to 6.
    SDL_Rect const rect{a.x, a.y, b.x - a.x, b.y - a.y};
    if (filled) {
        SDL_RenderFillRect(renderer_handle.get(), &rect);
    } else {
        SDL_RenderDrawRect(renderer_handle.get(), &rect);
    }
}

// Walks one eighth of the circle in integers, from (radius, 0) until y passes x, and mirrors it
// into the other seven. err grows as y rises, and once it reaches x, x steps inward and err drops.
// Radius 3 visits (3,0) and (2,1); radius 0 draws the centre alone and a negative one nothing.
void Graphics::draw_circle(Point center, int radius, unsigned int color, bool filled) {
    if (radius < 0) return;
    SDL_Renderer* renderer = renderer_handle.get();
    set_draw_color(renderer, color);
    int const cx = center.x;
    int const cy = center.y;
    int x = radius;
    int y = 0;
    int err = 0;
    do {
        if (filled) {
            SDL_RenderDrawLine(renderer, cx - x, cy + y, cx + x, cy + y);
            SDL_RenderDrawLine(renderer, cx - y, cy + x, cx + y, cy + x);
            SDL_RenderDrawLine(renderer, cx - x, cy - y, cx + x, cy - y);
            SDL_RenderDrawLine(renderer, cx - y, cy - x, cx + y, cy - x);
        } else {
            SDL_Point const points[8] = {
                {cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x}, {cx - x, cy + y},
                {cx - x, cy - y}, {cx - y, cy - x}, {cx + y, cy - x}, {cx + x, cy - y},
            };
            SDL_RenderDrawPoints(renderer, points, 8);
        }
        y += 1;
        err += 2 * y + 1;
        if (err - x >= 0) {
            x -= 1;
            err += 1 - 2 * x;
        }
    } while (y <= x);
}

// Fills a triangle with its tip at a and a flat lower edge from b to c, so b.y and c.y must be
// equal. x1 and x2 follow the two sides down by a fixed amount per row: from (0,0) to (-2,4), x1
// moves by -0.5.
void Graphics::draw_triangle_top(Point a, Point b, Point c, unsigned int color) {
    if (a.y > b.y) return;
    float const s1 = static_cast<float>(b.x - a.x) / static_cast<float>(b.y - a.y);
    float const s2 = static_cast<float>(c.x - a.x) / static_cast<float>(c.y - a.y);
    float x1 = static_cast<float>(a.x);
    float x2 = x1;
    for (int y = a.y; y <= b.y; ++y) {
        draw_line({round_to_int(x1), y}, {round_to_int(x2), y}, color);
        x1 += s1;
        x2 += s2;
    }
}

// The counterpart with a flat upper edge from a to b, whose y must be equal, and its tip at c,
// walked upwards from the tip.
void Graphics::draw_triangle_bottom(Point a, Point b, Point c, unsigned int color) {
    if (b.y >= c.y) return;
    float const s1 = static_cast<float>(c.x - b.x) / static_cast<float>(c.y - b.y);
    float const s2 = static_cast<float>(c.x - a.x) / static_cast<float>(c.y - a.y);
    float x1 = static_cast<float>(c.x);
    float x2 = x1;
    // Stops short of row b.y, which draw_triangle_top has filled when a triangle was split there;
    // drawing it again would blend a translucent colour twice.
    for (int y = c.y; y > b.y; --y) {
        draw_line({round_to_int(x1), y}, {round_to_int(x2), y}, color);
        x1 -= s1;
        x2 -= s2;
    }
}

void Graphics::draw_triangle(Point a, Point b, Point c, unsigned int color, bool filled) {
    if (!filled) {
        draw_line(a, b, color);
        draw_line(b, c, color);
        draw_line(c, a, color);
        return;
    }
    // Three swaps sort the corners by y, which the choice of case and both fill methods rely on.
    Point top = a;
    Point middle = b;
    Point bottom = c;
    if (top.y > middle.y) std::swap(top, middle);
    if (top.y > bottom.y) std::swap(top, bottom);
    if (middle.y > bottom.y) std::swap(middle, bottom);

    if (middle.y == bottom.y) {
        draw_triangle_top(top, middle, bottom, color);
    } else if (top.y == middle.y) {
        draw_triangle_bottom(top, middle, bottom, color);
    } else {
        // The point on the long edge level with the middle corner. For top (0,0), middle y 4 and
        // bottom (4,8), x is 0 + (4 * 4) / 8 = 2. The divisor is positive, since the flat cases
        // were taken above.
        Point const split{top.x + ((middle.y - top.y) * (bottom.x - top.x)) / (bottom.y - top.y),
                          middle.y};
        draw_triangle_top(top, middle, split, color);
        draw_triangle_bottom(middle, split, bottom, color);
    }
}
