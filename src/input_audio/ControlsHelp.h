#pragma once

#include "engine/Text.h"
#include "input_audio/Input.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

class Graphics;

// The list of controls the help button shows over any screen: every action
// of the game with the keys and controller buttons bound to it now, named as
// the player knows them.
class ControlsHelp {
public:
    // One action and what is bound to it, each cell a list separated by ", ".
    struct Row {
        std::string action;
        std::string keys;
        std::string pad;
    };

    // A piece of text placed on the 512 x 448 picture; `heading` ones are in
    // the heading colour.
    struct Line {
        std::string text;
        int x;
        int y;
        bool heading;
    };

    // Where the translucent panel goes, in px.
    struct Panel {
        SDL_Rect box;
        std::vector<Line> lines;
    };

    // A font cell, in px.
    static constexpr int kCharWidth = 8;
    static constexpr int kCharHeight = 16;

    ControlsHelp();

    // Every action with its keys and controller buttons as `input` binds them.
    static std::vector<Row> rows(Input const& input);
    // The column heading of the controller: its family when SDL knows it.
    static std::string pad_heading(Input const& input);
    // The player's name of a key: the name of what the key types.
    static std::string key_name(SDL_Scancode key);
    // A controller button by position, and by its label on pads of `type`
    // when SDL knows their family ("B (right)", "Circle (right)").
    static std::string pad_button_name(SDL_GameControllerButton button,
                                       SDL_GameControllerType type);
    // The rows laid out in columns, a cell too wide for its column going on
    // over more lines, on a panel centred on the picture.
    static Panel layout(std::vector<Row> const& rows, std::string const& pad_heading,
                        std::string const& closing);

    void draw(Graphics& graphics, Input const& input) const;

private:
    // As above, with at most `most` lines to a cell.
    static Panel layout(std::vector<Row> const& rows, std::string const& pad_heading,
                        std::string const& closing, std::size_t most);

    Text text;
    Text heading;
};
