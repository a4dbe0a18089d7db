#pragma once

#include "engine/DataPath.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

// The window, its 2D renderer and the image cache. Everything is drawn in a
// fixed logical picture that SDL scales to the window by whole numbers.
class Graphics {
public:
    // The game's logical picture, in px, that every screen draws into.
    static constexpr int kViewWidth = 512;
    static constexpr int kViewHeight = 448;

    struct Config {
        bool fullscreen = true;
        bool accelerated = true;
        bool vsync = true;
        bool integer_scale = true;
        int scale = 1;
        std::string title;
        int width = 0;
        int height = 0;
        // The window's inside as the player last left it, in px; 0 x 0 when
        // unknown. It is used while it fits the display, else `scale` is.
        int window_width = 0;
        int window_height = 0;
        // The folder images are read from, ending in '/'.
        std::string content = DataPath::kFallback;
        // The window's icon, an image in `content`; empty for none.
        std::string icon;
    };

    struct Point {
        int x;
        int y;
    };

    enum class FlipDirection { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    // The frame a window manager puts around the window, in pixels.
    struct Borders {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    // Where a window of the logical picture goes on a display.
    struct Placement {
        int scale;
        // The window's inside, in desktop coordinates.
        SDL_Rect window;
    };

    // The largest whole scale up to `scale` (never below 1) at which a
    // `width` x `height` picture and its borders fit into `usable`, and the
    // window centred there; a window larger than the display keeps its top
    // left corner, with the title bar, on it.
    static Placement place_window(SDL_Rect const& usable, Borders const& borders, int width,
                                  int height, int scale);
    // As above, but a `remembered` window's inside (0 x 0: none) that is no
    // smaller than the picture and fits with its borders keeps its size.
    static Placement place_window(SDL_Rect const& usable, Borders const& borders, int width,
                                  int height, int scale, SDL_Point remembered);

    explicit Graphics(Config const& config);
    ~Graphics();
    Graphics(Graphics const&) = delete;
    Graphics& operator=(Graphics const&) = delete;

    // False when no usable window or renderer could be had; reason() says why.
    bool usable() const;
    std::string const& reason() const;

    SDL_Texture* load_image(std::string const& name);
    void blit(std::string const& name, SDL_Rect const* source, SDL_Rect const* destination);
    void blit_ex(std::string const& name, SDL_Rect const* source, SDL_Rect const* destination,
                 float angle, SDL_Point const* center, FlipDirection flip);

    // Saves the logical picture that `draw` paints as a PNG, whole or not at
    // all (see WholeFile). Returns why it could not, empty on success.
    std::string save_picture(std::string const& path, std::function<void(Graphics&)> const& draw);
    // Saves `picture` as a PNG in the same way.
    static std::string save_png(SDL_Surface* picture, std::string const& path);

    void clear();
    void clear(unsigned int color);
    void flip();
    void set_color(int color);

    void toggle_fullscreen();
    // Sizes the window to its remembered size when that fits its display,
    // else to the scale or the largest that fits, and centres it there.
    void set_window_size();
    bool fullscreen() const;
    // The window's inside out of full-screen mode, in px: its size now, or
    // while full-screen the size it had before; 0 x 0 when never known.
    SDL_Point window_size() const;
    // Whether vsync was asked for and the renderer says it waits for the
    // display's refresh on each flip; some renderers say so and do not.
    bool vsync() const;
    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    int refresh_rate() const;

    int width() const;
    int height() const;

    SDL_Window* window() const;
    SDL_Renderer* renderer() const;

    void draw_pixel(Point p, unsigned int color);
    void draw_line(Point a, Point b, unsigned int color);
    void draw_rect(Point a, Point b, unsigned int color, bool filled);
    void draw_circle(Point center, int radius, unsigned int color, bool filled);
    void draw_triangle_top(Point a, Point b, Point c, unsigned int color);
    void draw_triangle_bottom(Point a, Point b, Point c, unsigned int color);
    void draw_triangle(Point a, Point b, Point c, unsigned int color, bool filled);

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const;
    };

    Config config;
    // Declared so that the cache goes first, then the renderer, then the window.
    std::unique_ptr<SDL_Window, WindowDeleter> window_handle;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_handle;
    std::map<std::string, std::unique_ptr<SDL_Texture, TextureDeleter>> textures;
    std::string failure;
    bool vsync_asked = false;

    // Creates the renderer; SDL's software renderer stands in when an
    // accelerated one cannot be had.
    void create_renderer(Uint32 flags);
    static void report_software_fallback();
    void set_icon();
};
