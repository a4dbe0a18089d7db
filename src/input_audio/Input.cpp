/*
 * Turns SDL events into logical buttons and keeps three sets of them: held, which lasts from frame
 * to frame, and pressed and released, which describe a single pass. process() empties the two edge
 * sets, drains the SDL queue, and sends keys, controller buttons and sticks through their binding
 * tables into press() and release(), the shared end of every device path. set_state() and
 * hold_only() fill the same sets without any events, so the query methods answer alike for devices
 * and for supplied input. Text entry runs beside this, from begin_editing() until text is
 * committed or end_editing() is called.
 */
#include "input_audio/Input.h"

#include <algorithm>

// Several keys may share one button, since the table goes from scancode to button; keys_of() does
// the reverse lookup.
const Input::KeyBinds Input::kDefaultKeyBinds = {
    {SDL_SCANCODE_UP, Button::Up},        {SDL_SCANCODE_W, Button::Up},
    {SDL_SCANCODE_DOWN, Button::Down},    {SDL_SCANCODE_S, Button::Down},
    {SDL_SCANCODE_LEFT, Button::Left},    {SDL_SCANCODE_A, Button::Left},
    {SDL_SCANCODE_RIGHT, Button::Right},  {SDL_SCANCODE_D, Button::Right},
    {SDL_SCANCODE_RETURN, Button::Start}, {SDL_SCANCODE_TAB, Button::Select},
    {SDL_SCANCODE_SPACE, Button::A},      {SDL_SCANCODE_Z, Button::A},
    {SDL_SCANCODE_J, Button::B},          {SDL_SCANCODE_X, Button::B},
    {SDL_SCANCODE_K, Button::X},          {SDL_SCANCODE_C, Button::X},
    {SDL_SCANCODE_L, Button::Y},          {SDL_SCANCODE_V, Button::Y},
    {SDL_SCANCODE_LSHIFT, Button::L},     {SDL_SCANCODE_RSHIFT, Button::R},
    {SDL_SCANCODE_F, Button::Fullscreen}, {SDL_SCANCODE_F1, Button::Help},
};

// Buttons are named by position (A right, B bottom, X top, Y left), so the
// controller's bottom face button drives B and its right one drives A.
const Input::PadBinds Input::kDefaultPadBinds = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Button::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Button::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::Right},
    {SDL_CONTROLLER_BUTTON_START, Button::Start},
    {SDL_CONTROLLER_BUTTON_BACK, Button::Select},
    {SDL_CONTROLLER_BUTTON_B, Button::A},
    {SDL_CONTROLLER_BUTTON_A, Button::B},
    {SDL_CONTROLLER_BUTTON_Y, Button::X},
    {SDL_CONTROLLER_BUTTON_X, Button::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Button::L},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Button::R},
    {SDL_CONTROLLER_BUTTON_GUIDE, Button::Help},
};

// Each pair is the button for the negative direction, then the one for the positive. SDL's
// vertical axes grow downwards, so Up is the negative side. Both sticks drive the same four
// directions.
const Input::AxisBinds Input::kDefaultAxisBinds = {
    {SDL_CONTROLLER_AXIS_LEFTX, {Button::Left, Button::Right}},
    {SDL_CONTROLLER_AXIS_LEFTY, {Button::Up, Button::Down}},
    {SDL_CONTROLLER_AXIS_RIGHTX, {Button::Left, Button::Right}},
    {SDL_CONTROLLER_AXIS_RIGHTY, {Button::Up, Button::Down}},
};

namespace {

// A stick has to travel about half way before it counts as a direction.
constexpr int kAxisThreshold = 16000;

}  // namespace

Input::Input()
    : key_binds(kDefaultKeyBinds), pad_binds(kDefaultPadBinds), axis_binds(kDefaultAxisBinds) {}

// The mappings have to be added before the scan, because SDL_IsGameController() only accepts a
// joystick that has a mapping.
void Input::init() {
    for (auto const& mapping : kGamepadDB) SDL_GameControllerAddMapping(mapping.c_str());
    process_controllers();
    axis_states.fill(0);
}

// Rebuilds the connection state from nothing, at start and again whenever a device comes or goes,
// so unplugging the last controller leaves `controller` false and the type unknown.
void Input::process_controllers() {
    controller = false;
    pad_type = SDL_CONTROLLER_TYPE_UNKNOWN;
    int const count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // SDL releases every opened controller when it shuts down.
        SDL_GameControllerOpen(i);
        // Tested before `controller` is set, so only the first recognised controller supplies the
        // type; pad_down() replaces it once a button arrives.
        if (!controller) pad_type = SDL_GameControllerTypeForIndex(i);
        controller = true;
    }
}

// The edge sets are emptied here and nowhere else in the pass, so they describe exactly the events
// read by this call, while held_buttons carries over. A quit request returns at once and leaves
// the remaining events queued.
bool Input::process() {
    pressed_buttons.clear();
    released_buttons.clear();

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // Text queued behind the quit stays for the next pass, which stops text input.
            return false;
        case SDL_KEYDOWN:
            // Auto-repeat must not count as a new press, or a key kept down would give a pressed
            // edge again and again.
            if (event.key.repeat != 0) break;
            // Checked ahead of the bindings, so a quit key presses nothing even when it is also
            // bound to a button.
            if (quitting_keys.count(event.key.keysym.scancode) > 0) return false;
            key_down(event);
            break;
        case SDL_KEYUP:
            key_up(event);
            break;
        // Text still being composed is visible through get_string() but does not end the entry;
        // only SDL_TEXTINPUT does.
        case SDL_TEXTEDITING:
            text_input(event.edit.text);
            break;
        case SDL_TEXTINPUT:
            text_input(event.text.text);
            editing_text = false;
            stop_text_after_pass = true;
            break;
        case SDL_CONTROLLERAXISMOTION:
            pad_axis(event);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (quit_pad_buttons.count(event.cbutton.button) > 0) return false;
            pad_down(event);
            break;
        case SDL_CONTROLLERBUTTONUP:
            pad_up(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            process_controllers();
            break;
        default:
            break;
        }
    }
    // The flag outlives a pass cut short by a quit request, so the stop then happens at the end of
    // the next full pass.
    if (stop_text_after_pass) end_editing();
    return true;
}

bool Input::process_waiting() {
    // SDL_PeepEvents() only looks at what is already queued, so new device events have to be
    // gathered first.
    SDL_PumpEvents();
    SDL_Event event;
    // SDL_GETEVENT removes the quit event, unlike the peeks below, which leave key and button
    // presses for process() to read.
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) return false;
    // The window's own events change no button; SDL has already acted on them.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    std::array<SDL_Event, 64> downs{};
    int count = SDL_PeepEvents(downs.data(), static_cast<int>(downs.size()), SDL_PEEKEVENT,
                               SDL_KEYDOWN, SDL_KEYDOWN);
    // SDL reports a failed peek as a negative count, in which case the loop does not run.
    for (int i = 0; i < count; ++i) {
        SDL_KeyboardEvent const& key = downs[static_cast<std::size_t>(i)].key;
        if (key.repeat == 0 && quitting_keys.count(key.keysym.scancode) > 0) return false;
    }
    count = SDL_PeepEvents(downs.data(), static_cast<int>(downs.size()), SDL_PEEKEVENT,
                           SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONDOWN);
    for (int i = 0; i < count; ++i) {
        if (quit_pad_buttons.count(downs[static_cast<std::size_t>(i)].cbutton.button) > 0)
            return false;
    }
    return true;
}

void Input::key_down(SDL_Event const& event) { press(keybind(event.key.keysym.scancode)); }

// The binding is looked up afresh on release, so a press and its release pair up only if the key's
// binding is the same at both moments.
void Input::key_up(SDL_Event const& event) { release(keybind(event.key.keysym.scancode)); }

void Input::pad_down(SDL_Event const& event) {
    // The lookup gives null for a controller that is not open; the last known type is then kept
    // and the button still counts.
    if (SDL_GameController* const pad = SDL_GameControllerFromInstanceID(event.cbutton.which))
        pad_type = SDL_GameControllerGetType(pad);
    press(padbind(static_cast<SDL_GameControllerButton>(event.cbutton.button)));
}

void Input::pad_up(SDL_Event const& event) {
    release(padbind(static_cast<SDL_GameControllerButton>(event.cbutton.button)));
}

// Reduces a stick position to -1, 0 or 1 and acts only when that changes, so a stick held over
// gives one press. For example, a jump from -20000 to 20000 on the left stick's horizontal axis
// takes the state from -1 to 1, releasing Left and pressing Right. The comparisons are strict:
// exactly 16000 still counts as centred.
void Input::pad_axis(SDL_Event const& event) {
    int const axis = event.caxis.axis;
    // The axis number indexes axis_states, so it has to be checked before any access.
    if (axis >= static_cast<int>(axis_states.size())) return;

    int const value = event.caxis.value;
    int const direction = value < -kAxisThreshold ? -1 : value > kAxisThreshold ? 1 : 0;

    auto const binding = axis_binds.find(axis);
    if (binding == axis_binds.end()) return;

    int const previous = axis_states[axis];
    if (direction == previous) return;

    const Button negative = binding->second.first;
    const Button positive = binding->second.second;
    if (direction == 0) {
        // `previous` cannot be 0 here, as an unchanged direction has already returned, so its sign
        // tells which button was down.
        release(previous < 0 ? negative : positive);
    } else if (direction > 0) {
        if (previous < 0) release(negative);
        press(positive);
    } else {
        press(negative);
        if (previous > 0) release(positive);
    }
    axis_states[axis] = direction;
}

// None is what the lookups return for an unbound input, and it must never enter the sets. A button
// pressed and released in one pass ends up in both edge sets but not in held_buttons, so a quick
// tap is still seen.
void Input::press(Button button) {
    if (button == Button::None) return;
    pressed_buttons.insert(button);
    held_buttons.insert(button);
}

void Input::release(Button button) {
    if (button == Button::None) return;
    released_buttons.insert(button);
    held_buttons.erase(button);
}

bool Input::pressed(Button button) const { return pressed_buttons.count(button) > 0; }

bool Input::held(Button button) const { return held_buttons.count(button) > 0; }

bool Input::released(Button button) const { return released_buttons.count(button) > 0; }

bool Input::any_pressed() const { return !pressed_buttons.empty(); }

// The order is that of the hash set, so callers cannot rely on it.
std::vector<Input::Button> Input::all_pressed() const {
    return {pressed_buttons.begin(), pressed_buttons.end()};
}

Input::Button Input::keybind(SDL_Scancode key) const {
    auto const found = key_binds.find(key);
    return found == key_binds.end() ? Button::None : found->second;
}

Input::Button Input::padbind(SDL_GameControllerButton button) const {
    auto const found = pad_binds.find(button);
    return found == pad_binds.end() ? Button::None : found->second;
}

namespace {

// The inputs `binds` gives to `button`, in SDL's order.
template <typename Code, typename Binds>
std::vector<Code> bound_to(Binds const& binds, Input::Button button) {
    std::vector<Code> codes;
    for (auto const& [code, bound] : binds) {
        if (bound == button) codes.push_back(static_cast<Code>(code));
    }
    // The bindings come from a hash map, whose order is unspecified; sorting makes the result
    // stable.
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

std::vector<SDL_Scancode> Input::keys_of(Button button) const {
    return bound_to<SDL_Scancode>(key_binds, button);
}

std::vector<SDL_GameControllerButton> Input::pad_buttons_of(Button button) const {
    return bound_to<SDL_GameControllerButton>(pad_binds, button);
}

std::vector<SDL_GameControllerAxis> Input::axes_of(Button button) const {
    std::vector<SDL_GameControllerAxis> axes;
    for (auto const& [axis, pair] : axis_binds) {
        if (pair.first == button || pair.second == button)
            axes.push_back(static_cast<SDL_GameControllerAxis>(axis));
    }
    std::sort(axes.begin(), axes.end());
    return axes;
}

std::vector<SDL_Scancode> Input::quit_keys() const {
    std::vector<SDL_Scancode> keys;
    for (int const key : quitting_keys) keys.push_back(static_cast<SDL_Scancode>(key));
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Input::bind_key(SDL_Scancode key, Button button) { key_binds[key] = button; }

void Input::set_key_binds(KeyBinds const& binds) { key_binds = binds; }

// Replaces the whole set: an empty list leaves no quit key, and duplicates collapse.
void Input::set_quit_keys(std::vector<SDL_Scancode> const& keys) {
    quitting_keys = {keys.begin(), keys.end()};
}

void Input::set_pad_binds(PadBinds const& binds) { pad_binds = binds; }

void Input::set_quit_pad_buttons(std::vector<SDL_GameControllerButton> const& buttons) {
    quit_pad_buttons = {buttons.begin(), buttons.end()};
}

void Input::bind_pad(SDL_GameControllerButton pad_button, Button button) {
    pad_binds[pad_button] = button;
}

void Input::bind_axis(int axis, Button negative, Button positive) {
    axis_binds[axis] = {negative, positive};
}

// Clearing the pending stop matters when an entry begins after an earlier one was committed:
// otherwise the end of the pass would close the new one.
void Input::begin_editing() {
    editing_text = true;
    stop_text_after_pass = false;
    text.clear();
    SDL_StartTextInput();
}

// Leaves `text` alone, so get_string() still returns the result after the entry is over.
void Input::end_editing() {
    editing_text = false;
    stop_text_after_pass = false;
    SDL_StopTextInput();
}

bool Input::editing() const { return editing_text; }

// Replaces the string rather than appending, since composition events resend their text: "n"
// followed by a committed "ni" leaves "ni".
void Input::text_input(std::string const& new_text) { text = new_text; }

std::string Input::get_string() const { return text; }

bool Input::controller_connected() const { return controller; }

SDL_GameControllerType Input::controller_type() const { return pad_type; }

Input::State Input::state() const {
    // The values are matched by position, so their order must follow the fields of State.
    return State{held_buttons, pressed_buttons, released_buttons, axis_states, text, editing_text};
}

void Input::set_state(State const& state) {
    held_buttons = state.held;
    pressed_buttons = state.pressed;
    released_buttons = state.released;
    axis_states = state.axes;
    text = state.text;
    editing_text = state.editing;
    // A stop still pending from an earlier event pass would make the next process() clear the
    // editing flag just set.
    stop_text_after_pass = false;
}

bool Input::take(Button button) {
    released_buttons.erase(button);
    return pressed_buttons.erase(button) > 0;
}

// With A and Left held, asking for A and Right gives Right as pressed and Left as released, while
// A has no edge. Both loops compare against the old held_buttons, so it is replaced last.
void Input::hold_only(ButtonSet const& buttons) {
    pressed_buttons.clear();
    released_buttons.clear();
    for (Button const button : buttons) {
        if (held_buttons.count(button) == 0) pressed_buttons.insert(button);
    }
    for (Button const button : held_buttons) {
        if (buttons.count(button) == 0) released_buttons.insert(button);
    }
    held_buttons = buttons;
}
