/*
 * Lays a string out byte by byte on a fixed grid, with one blit for each byte. The alignment sets
 * where the pen starts, and the pen then moves right by one cell at a time.
 */
#include "engine/Text.h"

#include "engine/Graphics.h"

#include <SDL.h>

namespace {

// The font sheet holds the printable ASCII range, 16 cells to a row.
constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;
constexpr int kColumns = 16;

}  // namespace

Text::Text(std::string const& file, int width, int height)
    : file(file), width(width), height(height) {}

void Text::draw(Graphics& graphics, std::string const& text, int x, int y,
                Alignment alignment) const {
    if (text.empty()) return;
    int const length = static_cast<int>(text.size());
    int pen_x = x;
    if (alignment == Alignment::Center) {
        // The cell width is halved before multiplying, so an odd width rounds down for each
        // character: 3 characters of width 5 start 6 pixels left of x.
        pen_x = x - (width / 2) * length;
    } else if (alignment == Alignment::Right) {
        pen_x = x - width * length;
    }
    int pen_y = y;
    for (char byte : text) {
        int const code = static_cast<unsigned char>(byte);
        int column = 0;
        int row = 0;
        if (code >= kFirstCode && code <= kLastCode) {
            // The first code, 32, is a multiple of 16, so the column needs no subtraction: 'A'
            // (65) is column 1, row 2. Other bytes keep cell 0, the space.
            column = code % kColumns;
            row = (code - kFirstCode) / kColumns;
        }
        SDL_Rect const source{width * column, height * row, width, height};
        SDL_Rect const destination{pen_x, pen_y, width, height};
        graphics.blit(file, &source, &destination);
        if (code == '\n' && alignment == Alignment::Left) {
            pen_x = x;
            pen_y += height;
        } else {
            pen_x += width;
        }
    }
}
