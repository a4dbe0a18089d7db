#pragma once

#include "input_audio/Input.h"

#include <SDL.h>

#include <string>
#include <vector>

// What each button of the game does, in the words --help, the manual page
// and the README use, with the keys and controller buttons it has by
// default. The help is made from it and the documentation test holds the
// other two to it.
class ControlTable {
public:
    struct Control {
        Input::Button button;
        // What it does, as a sentence without its full stop: "Walk left".
        std::string action;
    };

    // What every document says beside the table, each in its own words
    // around these.
    static constexpr char const* kShipNote =
        "On the ship, any of these keys and buttons moves its messages on.";
    static constexpr char const* kPlaceNote =
        "Controller buttons go by their place, not their label: jump is the right face "
        "button (B on Xbox pads, circle on PlayStation pads, A on Nintendo pads).";

    // In the order the documents list them.
    static std::vector<Control> const& controls();
    // The default keys of `button` by SDL name, named keys first: "Space, Z".
    static std::string keys(Input::Button button);
    // Its default controller buttons as a player knows them, each with its
    // name in the settings, and the sticks that move it: "D-pad left
    // (dpleft), either stick"; empty for none.
    static std::string pad(Input::Button button);
    // A controller button as a player knows it, by its place: "right face
    // button", "D-pad up".
    static std::string pad_button_name(SDL_GameControllerButton button);

    // The controls as --help lists them.
    static std::string help_text();
    // A control as a row of the README's table of controls.
    static std::string readme_row(Control const& control);
    // A control as an entry of the manual page's CONTROLS section.
    static std::string manual_entry(Control const& control);
};
