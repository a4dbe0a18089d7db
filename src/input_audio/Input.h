#pragma once

#include "engine/Util.h"

#include <SDL.h>

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Logical buttons bound to keys, controller buttons and controller axes,
// with per-frame edges and a minimal text entry.
class Input {
public:
    enum class Button : int {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        Start = 5,
        Select = 6,
        A = 7,
        B = 8,
        X = 9,
        Y = 10,
        L = 11,
        R = 12,
        Fullscreen = 17,
        Screenshot = 18,
        // Shows and hides the list of controls; the shell takes it out of
        // every frame, so no screen ever sees it.
        Help = 19,
    };

    using KeyBinds = std::unordered_map<int, Button>;
    using PadBinds = std::unordered_map<int, Button>;
    using AxisBinds = std::unordered_map<int, std::pair<Button, Button>>;

    static const KeyBinds kDefaultKeyBinds;
    static const PadBinds kDefaultPadBinds;
    static const AxisBinds kDefaultAxisBinds;
    static const std::vector<std::string> kGamepadDB;

    using ButtonSet = std::unordered_set<Button, Util::CastHash<Button>>;

    // Everything a screen can read of the input after an event pass: what a
    // replay stores and a program that plays the game sets.
    struct State {
        ButtonSet held;
        ButtonSet pressed;
        ButtonSet released;
        std::array<int, 64> axes{};
        std::string text;
        bool editing = false;
    };

    Input();

    void init();
    void process_controllers();

    // False on a quit request: the window closed, or a quit key went down.
    bool process();
    void key_down(SDL_Event const& event);
    void key_up(SDL_Event const& event);
    void pad_down(SDL_Event const& event);
    void pad_up(SDL_Event const& event);
    void pad_axis(SDL_Event const& event);
    void press(Button button);
    void release(Button button);

    bool pressed(Button button) const;
    bool held(Button button) const;
    bool released(Button button) const;
    bool any_pressed() const;
    std::vector<Button> all_pressed() const;

    Button keybind(SDL_Scancode key) const;
    Button padbind(SDL_GameControllerButton button) const;
    // What is bound to `button`, in SDL's order: its keys, its controller
    // buttons and the controller axes that drive it in either direction.
    std::vector<SDL_Scancode> keys_of(Button button) const;
    std::vector<SDL_GameControllerButton> pad_buttons_of(Button button) const;
    std::vector<SDL_GameControllerAxis> axes_of(Button button) const;
    // The keys that quit, in SDL's order.
    std::vector<SDL_Scancode> quit_keys() const;
    void bind_key(SDL_Scancode key, Button button);
    void bind_pad(SDL_GameControllerButton pad_button, Button button);
    void bind_axis(int axis, Button negative, Button positive);
    // Replaces every key binding with `binds`.
    void set_key_binds(KeyBinds const& binds);
    // Pressing one of `keys` is a quit request, as closing the window is: it
    // presses no button. None by default.
    void set_quit_keys(std::vector<SDL_Scancode> const& keys);
    // Replaces every controller button binding with `binds`.
    void set_pad_binds(PadBinds const& binds);
    // Pressing one of `buttons` on a controller is a quit request too.
    void set_quit_pad_buttons(std::vector<SDL_GameControllerButton> const& buttons);
    // While no frame is taken: reads only a quit request or a quit key
    // (false then) and leaves every other event queued for the next pass, so
    // no press is lost and no button changes.
    bool process_waiting();

    void begin_editing();
    void end_editing();
    bool editing() const;
    void text_input(std::string const& text);
    std::string get_string() const;

    bool controller_connected() const;
    // The kind of the controller that last sent a button, or else of the
    // first one connected; SDL_CONTROLLER_TYPE_UNKNOWN when SDL cannot tell.
    SDL_GameControllerType controller_type() const;

    State state() const;
    // Takes `state` in place of an event pass; the bindings stay as they are.
    void set_state(State const& state);
    // Holds exactly `buttons` from now on, with the pressed and released edges
    // that follow from the buttons held before.
    void hold_only(ButtonSet const& buttons);
    // Takes `button`'s edges out of this frame, for a button the shell keeps
    // to itself; true when it was pressed. Whether it is held stays, so that
    // the next frame's edges still follow from it.
    bool take(Button button);

private:
    ButtonSet held_buttons;
    ButtonSet pressed_buttons;
    ButtonSet released_buttons;
    bool editing_text = false;
    // Committed text ended the entry during this pass; SDL's text input is
    // stopped once the pass is over, as stopping it drops queued text.
    bool stop_text_after_pass = false;
    bool controller = false;
    SDL_GameControllerType pad_type = SDL_CONTROLLER_TYPE_UNKNOWN;
    std::string text;
    std::array<int, 64> axis_states{};
    KeyBinds key_binds;
    std::unordered_set<int> quitting_keys;
    PadBinds pad_binds;
    std::unordered_set<int> quit_pad_buttons;
    AxisBinds axis_binds;
};
