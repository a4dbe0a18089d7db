/*
 * Checks where text and sprites are drawn, and from which part of their image. Each fixture writes
 * a synthetic PNG sheet in which a cell's colour encodes its column, its row and the half of the
 * cell. The tests draw from that sheet onto a canvas, read pixels back and decode them into the
 * cell they came from, so a wrong position, frame or mirroring shows up as a wrong cell or half.
 */
#include "engine/Sprite.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "support/Canvas.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every cell of a synthetic sheet has its own colour: red tells the column,
// green the row; blue tells the left half (0x40) from the right half (0xC0).
std::uint32_t cell_colour(int column, int row, bool right_half) {
    // The offset of 16 keeps every cell distinct from the black background, and the steps keep a
    // 16 by 6 sheet within a byte: column 15 gives 226, row 5 gives 116. Column 2, row 1, left
    // half is 0x2C2440FF.
    return static_cast<std::uint32_t>(16 + column * 14) << 24 |
           static_cast<std::uint32_t>(16 + row * 20) << 16 | (right_half ? 0xC0u : 0x40u) << 8 |
           0xFFu;
}

struct Cell {
    int column;
    int row;
    bool operator==(Cell const& other) const { return column == other.column && row == other.row; }
};

std::ostream& operator<<(std::ostream& out, Cell const& cell) {
    return out << "(" << cell.column << ", " << cell.row << ")";
}

// Undoes cell_colour, with opaque black meaning that nothing was drawn there. It needs the exact
// sheet colours, so it works only on pixels that were not blended or filtered: red 44 gives (44 -
// 16) / 14 = column 2.
std::optional<Cell> cell_of(std::uint32_t pixel) {
    if (pixel == 0x000000FFu) return std::nullopt;
    return Cell{static_cast<int>((pixel >> 24) - 16) / 14,
                static_cast<int>(((pixel >> 16) & 0xFF) - 16) / 20};
}

// The font cell a byte is drawn from.
Cell glyph(unsigned char c) {
    // Bytes outside 32 to 126 share the space's cell. Since 32 is a multiple of 16, c % 16 needs
    // no offset: 'a' is 97, giving column 1 and row 65 / 16 = 4.
    if (c < 32 || c > 126) return {0, 0};
    return {c % 16, (c - 32) / 16};
}

void write_sheet(TempContent const& content, std::string const& name, int columns, int rows,
                 int cell_w, int cell_h) {
    // With an odd width the right half gets the extra column: a cell 7 wide has 3 left and 4
    // right.
    content.write_png(name, columns * cell_w, rows * cell_h, [=](int x, int y) {
        return cell_colour(x / cell_w, y / cell_h, x % cell_w >= cell_w / 2);
    });
}

class TextLayout : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so font exists before its PNG does; the tests
    // depend on the image being loaded after construction.
    TextLayout() { write_sheet(content, "font.png", 16, 6, 8, 16); }

    // Which cell was drawn at each pen position along a row, from x0 in steps of w.
    std::vector<std::optional<Cell>> row_cells(int x0, int y, int w, int n) const {
        // Samples one pixel right of and below each cell's top-left corner, so a row shifted by a
        // few pixels can still decode correctly. The tests pair it with lit_columns where the
        // exact edges matter.
        std::vector<std::optional<Cell>> out;
        auto const pixels = canvas.pixels();
        for (int i = 0; i < n; ++i)
            out.push_back(cell_of(pixels[(y + 1) * canvas.width() + x0 + i * w + 1]));
        return out;
    }

    // Returns the first and last lit column, both inclusive, or {-1, -1} for a blank row. Gaps in
    // between go unnoticed.
    std::pair<int, int> lit_columns(int y) const {
        int first = -1;
        int last = -1;
        auto const pixels = canvas.pixels();
        for (int x = 0; x < canvas.width(); ++x) {
            if (pixels[y * canvas.width() + x] == 0x000000FFu) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }

    TempContent content;
    Canvas canvas{320, 64};
    Text font{"font.png", 8, 16};
};

TEST_F(TextLayout, CentredTextCountsEveryByteAndDrawsEachGlyph) {
    std::string const text = "Press Start";
    font.draw(*canvas.graphics, text, 256, 4, Text::Alignment::Center);
    // Eleven glyphs of 8 pixels are 88 wide, so the text starts at 256 - 44 = 212 and ends at 299.
    EXPECT_EQ(lit_columns(10), (std::pair{212, 299}));
    auto const cells = row_cells(212, 4, 8, 11);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(cells[i], glyph(static_cast<unsigned char>(text[i]))) << "byte " << i;
    }
}

TEST_F(TextLayout, RightAlignedTextEndsAtX) {
    font.draw(*canvas.graphics, "abc", 100, 4, Text::Alignment::Right);
    // x is the exclusive right edge: 100 - 3 * 8 = 76, and the last lit column is 99.
    EXPECT_EQ(lit_columns(10), (std::pair{76, 99}));
    EXPECT_EQ(row_cells(76, 4, 8, 3),
              (std::vector<std::optional<Cell>>{glyph('a'), glyph('b'), glyph('c')}));
}

TEST_F(TextLayout, NewlineStartsALineOnlyInLeftAlignedText) {
    font.draw(*canvas.graphics, "a\nb", 10, 20, Text::Alignment::Left);
    // The newline draws a space cell at the end of its own line before the pen returns to x = 10,
    // one glyph height lower at y = 36.
    EXPECT_EQ(row_cells(10, 20, 8, 3),
              (std::vector<std::optional<Cell>>{glyph('a'), glyph(' '), std::nullopt}));
    EXPECT_EQ(row_cells(10, 36, 8, 2),
              (std::vector<std::optional<Cell>>{glyph('b'), std::nullopt}));
}

TEST_F(TextLayout, NewlineInCentredTextIsASpaceOnTheSameRow) {
    font.draw(*canvas.graphics, "a\nb", 100, 20, Text::Alignment::Center);
    EXPECT_EQ(lit_columns(25), (std::pair{88, 111}));
    EXPECT_EQ(row_cells(88, 20, 8, 3),
              (std::vector<std::optional<Cell>>{glyph('a'), glyph(' '), glyph('b')}));
    // Row 40 would be inside a second line, which would cover rows 36 to 51.
    EXPECT_EQ(lit_columns(40), (std::pair{-1, -1}));
}

TEST_F(TextLayout, BytesOutsideThePrintableRangeDrawTheSpaceCell) {
    // The literal is split because a hex escape takes every hex digit that follows, and 'c' is
    // one.
    std::string const text =
        "a\tb\x7f\x80\xff"
        "c";
    font.draw(*canvas.graphics, text, 0, 0, Text::Alignment::Left);
    EXPECT_EQ(row_cells(0, 0, 8, 8),
              (std::vector<std::optional<Cell>>{glyph('a'), glyph(' '), glyph('b'), glyph(' '),
                                                glyph(' '), glyph(' '), glyph('c'), std::nullopt}));
    EXPECT_EQ(glyph('~'), (Cell{14, 5}));
}

TEST_F(TextLayout, OddCellWidthsCentreByTheTruncatedHalf) {
    write_sheet(content, "narrow.png", 16, 6, 7, 16);
    Text narrow("narrow.png", 7, 16);
    narrow.draw(*canvas.graphics, "ab", 100, 0, Text::Alignment::Center);
    // Half of 7 is cut to 3 per glyph, so two glyphs shift the start by 6 to 94. Halving the whole
    // width of 14 would give 93.
    EXPECT_EQ(lit_columns(5), (std::pair{94, 107}));
    EXPECT_EQ(row_cells(94, 0, 7, 2), (std::vector<std::optional<Cell>>{glyph('a'), glyph('b')}));
}

TEST_F(TextLayout, EmptyTextDrawsNothing) {
    font.draw(*canvas.graphics, "", 100, 0, Text::Alignment::Center);
    EXPECT_TRUE(canvas.lit().empty());
}

class Sheets : public ::testing::Test {
protected:
    Sheets() { write_sheet(content, "sheet.png", 4, 3, 16, 16); }

    std::optional<Cell> cell_at(int x, int y) const { return cell_of(canvas.at(x, y)); }

    TempContent content;
    Canvas canvas{64, 64};
    SpriteMap sheet{"sheet.png", 4, 16, 16};
};

TEST_F(Sheets, FramesAreNumberedRowByRow) {
    sheet.draw(*canvas.graphics, 5, 3, 7);
    // With four columns, frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1.
    EXPECT_EQ(cell_at(3, 7), (Cell{1, 1}));
    EXPECT_EQ(cell_at(18, 22), (Cell{1, 1}));
    // No sheet colour is black, so one sprite lights all 16 * 16 pixels. The count has to come
    // before the second draw.
    EXPECT_EQ(canvas.lit().size(), 256u);
    sheet.draw(*canvas.graphics, 8, 40, 40);
    EXPECT_EQ(cell_at(40, 40), (Cell{0, 2}));
}

TEST_F(Sheets, DrawExMirrorsLeftRightWhenFlipped) {
    sheet.draw_ex(*canvas.graphics, 6, 0, 0, true, 0.0f, 8, 8);
    sheet.draw_ex(*canvas.graphics, 6, 32, 0, false, 0.0f, 8, 8);
    EXPECT_EQ(cell_at(1, 1), (Cell{2, 1}));
    // Mirroring stays inside the cell: the left edge shows the blue of the right half, while the
    // decoded column and row do not change.
    EXPECT_EQ((canvas.at(1, 1) >> 8) & 0xFF, 0xC0u);
    EXPECT_EQ((canvas.at(33, 1) >> 8) & 0xFF, 0x40u);
}

TEST_F(Sheets, DrawExTurnsAboutTheGivenCentre) {
    // Half a turn about the cell's right edge lands it right of its position.
    sheet.draw_ex(*canvas.graphics, 0, 32, 8, false, 3.14159265f, 16, 8);
    // The centre (16, 8) is relative to the sprite, so the pivot is at (48, 16) and columns 32 to
    // 47 land on 48 to 63. Column 50 then shows the cell's right half, and column 40 is left
    // empty.
    EXPECT_EQ(cell_at(50, 12), (Cell{0, 0}));
    EXPECT_EQ((canvas.at(50, 12) >> 8) & 0xFF, 0xC0u);
    EXPECT_EQ(cell_at(40, 12), std::nullopt);
}

TEST_F(Sheets, SpriteCopiesItsRectangle) {
    // The source is given in sheet pixels, not as a frame number: (16, 32) is the corner of column
    // 1, row 2.
    Sprite sprite("sheet.png", 16, 32, 16, 16);
    sprite.draw(*canvas.graphics, 10, 10);
    EXPECT_EQ(cell_at(10, 10), (Cell{1, 2}));
    EXPECT_EQ(canvas.lit().size(), 256u);
    sprite.draw_ex(*canvas.graphics, 40, 40, true, 0.0f, 8, 8);
    EXPECT_EQ((canvas.at(41, 41) >> 8) & 0xFF, 0xC0u);
}

}  // namespace
