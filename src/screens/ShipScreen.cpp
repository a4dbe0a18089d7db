/*
 * Runs the bridge between planets as a timed state machine. A first trip goes Warp, Warning,
 * FadeOut; a later one goes Welcome, Warp, PlanetFound, FadeOut, and a button moves it on only
 * once the message is typed out. The random draws keep a fixed order: stars, then the warp's
 * duration on later visits, then the planet's value, so the next planet's scan starts only after
 * the ship's own draws. When the fade ends update() returns false, ready() holds the screen until
 * the scan is done, and next_screen() hands its planet on.
 */
#include "screens/ShipScreen.h"

#include "engine/Graphics.h"
#include "engine/Hasher.h"
#include "engine/UniformInt.h"
#include "engine/Util.h"
#include "input_audio/Audio.h"
#include "input_audio/Input.h"
#include "screens/PlanetScreen.h"
#include "world/Rect.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFullWarp = 1000;
// Stars that drift this far sideways start again from the centre.
constexpr double kStarReach = 400;
constexpr int kFirstWarpTime = 3000;
// Messages start typing once their box has been up this long.
constexpr int kMessageDelay = 1000;
// The warning box opens after the alarm has sounded for a while.
constexpr int kWarningDelay = 3824;
// The alarm flashes red for 725 ms of every 1223 ms.
constexpr int kFlashPeriod = 1223;
constexpr int kFlashOn = 725;
constexpr int kFadeTime = 1000;
// The low byte is opacity: 0x44 is 68 of 255, so the bridge still shows through the red.
constexpr unsigned int kAlarmColor = 0xff000044;

char const* const kWarningText =
    " - W A R N I N G - \n"
    "Engine fuel levels are\n"
    "dangerously low. Stop\n"
    "at nearest planet. Get\n"
    "quelvane crystals to\n"
    "replenish fuel.\n";

char const* const kPlanetText =
    "New Planet Found\n"
    "Sensors have discovered\n"
    "a nearby planet rich in\n"
    "quelvane crystals.\n"
    "Go to the surface and\n"
    "retrieve more.\n";

}  // namespace

std::vector<ShipScreen::Star> ShipScreen::make_stars(std::mt19937& rng) {
    std::vector<Star> made;
    made.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        // Each draw has its own statement because the order in which function arguments are
        // evaluated is not fixed, and another order would give other stars from the same seed.
        double const speed = std::uniform_real_distribution<double>(0.04, 0.08)(rng);
        double const angle = std::uniform_real_distribution<double>(0, kTwoPi)(rng);
        unsigned int const red = static_cast<unsigned int>(UniformInt(200, 255)(rng));
        unsigned int const green = static_cast<unsigned int>(UniformInt(200, 255)(rng));
        unsigned int const blue = static_cast<unsigned int>(UniformInt(200, 255)(rng));
        made.push_back({0, 0, std::cos(angle) * speed, std::sin(angle) * speed,
                        red << 24 | green << 16 | blue << 8});
    }
    return made;
}

int ShipScreen::draw_warp_duration(std::mt19937& rng) { return UniformInt(3000, 10000)(rng); }

// Takes the state by value, so the caller's engine does not advance. The draws must mirror the
// constructor and the Welcome step of update(), or a scan begun early will not match in
// start_scan().
unsigned int ShipScreen::planet_value_after(GameState state) {
    make_stars(state.rng);
    if (state.planets_cleared != 0) draw_warp_duration(state.rng);
    return state.next_planet_value();
}

ShipScreen::ShipScreen(GameState initial) : ShipScreen(std::move(initial), nullptr) {}

ShipScreen::ShipScreen(GameState initial, std::unique_ptr<PlanetScan> ahead)
    : game_state(std::move(initial)),
      bridge("bridge.png"),
      font("text-amber.png", 8, 16),
      alert_box("alerts.png", 1, 240, 112),
      scan(std::move(ahead)) {
    // Must come before start_scan() below, since the planet's value depends on how far these draws
    // have moved the engine.
    stars = make_stars(game_state.rng);
    // Spread the field out so that it looks settled from the first picture.
    for (int i = 0; i < 10000; ++i) update_stars(1);

    // A later visit still has the warp's duration to draw, so its scan waits until the welcome is
    // dismissed.
    if (game_state.planets_cleared != 0) {
        state = State::Welcome;
        timer = 0;
        generate_welcome_message();
        warp_factor = 0;
    } else {
        state = State::Warp;
        timer = 0;
        warp_factor = kFullWarp;
        warp_duration = kFirstWarpTime;
        // The first trip draws nothing more: the scan can begin at once.
        start_scan();
    }
}

ShipScreen::~ShipScreen() = default;

// Every delay in update() and draw() counts from the start of its state, hence the reset. The
// message is left as it is, so a state with new text must set it.
void ShipScreen::transition(State next) {
    state = next;
    timer = 0;
}

void ShipScreen::update_stars(unsigned int elapsed) {
    for (Star& star : stars) {
        star.x += star.vx * elapsed;
        star.y += star.vy * elapsed;
        // Restarting keeps the star's velocity and draws nothing from the engine, so the number of
        // frames shown cannot change which planet comes next.
        if (std::abs(star.x) > kStarReach) {
            star.x = 0;
            star.y = 0;
        }
    }
}

void ShipScreen::generate_welcome_message() {
    message = std::make_unique<AppearingText>(
        "Welcome back!\nYou now have " + std::to_string(game_state.crystals) +
        "\nquelvane crystals.\nGo to a new planet to\nlook for more.");
}

void ShipScreen::generate_planet_lore() { message = std::make_unique<AppearingText>(kPlanetText); }

// False without a message too, so presses made before the text is complete are ignored.
bool ShipScreen::message_shown() const { return message && message->complete(); }

bool ShipScreen::update(Input const& input, Audio& audio, unsigned int elapsed) {
    update_stars(elapsed);
    timer = Util::add_saturated(timer, elapsed);

    if (state == State::Warp) {
        // Grows per update, not per millisecond: from 1 it takes 73 updates to reach 1000. It
        // could never grow from 0, but the Welcome updates have already raised it to at least 1.
        warp_factor = std::min(warp_factor * 1.1, kFullWarp);
        if (timer > warp_duration) {
            if (game_state.planets_cleared != 0) {
                transition(State::PlanetFound);
                generate_planet_lore();
            } else {
                transition(State::Warning);
                audio.play_sample("alert.wav");
                message = std::make_unique<AppearingText>(kWarningText);
            }
        }
        return true;
    }

    // Falls back to 1 in about 135 updates from full warp, so the streaks shrink gradually after
    // arrival.
    warp_factor = std::max(warp_factor * 0.95, 1.0);
    switch (state) {
    case State::Welcome:
        if (timer > kMessageDelay && message) message->update(audio, elapsed);
        if (message_shown() && input.any_pressed()) {
            transition(State::Warp);
            // The last draw the ship makes; start_scan() reads the planet's value from the engine
            // right after it.
            warp_duration = draw_warp_duration(game_state.rng);
            start_scan();
        }
        return true;
    case State::Warning:
        if (timer > kWarningDelay && message) message->update(audio, elapsed);
        if (message_shown() && input.any_pressed()) transition(State::FadeOut);
        return true;
    case State::PlanetFound:
        if (timer > kMessageDelay && message) message->update(audio, elapsed);
        if (message_shown() && input.any_pressed()) transition(State::FadeOut);
        return true;
    case State::FadeOut:
        // Lets ready() tell the end of the fade from the states before it, where an unfinished
        // scan must not hold up the frames.
        left = timer > kFadeTime;
        return !left;
    default:
        return true;
    }
}

void ShipScreen::draw(Graphics& graphics) const {
    int const w = graphics.width();
    int const h = graphics.height();

    // The star centre sits 48 pixels above the middle, behind the bridge window.
    for (Star const& star : stars) {
        // A star that barely drifts sideways keeps its course for a long time;
        // far above or below the picture its streak cannot show.
        if (std::abs(star.y) > kStarReach + h) continue;
        int const sx = static_cast<int>(star.x) + w / 2;
        int const sy = static_cast<int>(star.y) + h / 2 - 48;
        // The streak is the velocity times the warp factor: 0.08 gives 80 pixels at 1000, but
        // truncates to 0 at 1, leaving a point.
        int const ex = sx + static_cast<int>(star.vx * warp_factor);
        int const ey = sy + static_cast<int>(star.vy * warp_factor);
        // Brighter further out, faster vertically than horizontally.
        double const brightness = std::floor((4 * star.y * star.y + star.x * star.x) / 50);
        // make_stars() left the low byte zero, so OR can put the opacity there. A star 100 pixels
        // to the side gets 200; one 100 pixels above gets 800, capped at 255.
        unsigned int const alpha = static_cast<unsigned int>(std::min(brightness, 255.0));
        graphics.draw_line({sx, sy}, {ex, ey}, star.color | alpha);
    }

    bridge.draw(graphics);

    const Rect picture(0, 0, w, h);
    switch (state) {
    case State::Welcome:
    case State::PlanetFound:
        if (timer > kMessageDelay) {
            alert_box.draw(graphics, 1, 136, 120);
            if (message) message->draw(graphics, font, 188, 128);
        }
        break;
    case State::Warning:
        // Red from 0 to 724 ms, clear from 725 to 1222, then again. It is drawn before the box,
        // which therefore stays untinted.
        if (timer % kFlashPeriod < kFlashOn) picture.draw(graphics, 0, 0, kAlarmColor, true);
        if (timer > kWarningDelay) {
            alert_box.draw(graphics, 0, 136, 120);
            if (message) message->draw(graphics, font, 188, 128);
        }
        break;
    case State::FadeOut:
        // Black with rising opacity: 127 at 500 ms, 255 at 1000, and the cap keeps it from
        // spilling into the colour bytes after that.
        picture.draw(graphics, 0, 0,
                     static_cast<unsigned int>(std::min(timer * 255 / kFadeTime, 255)), true);
        break;
    case State::Warp:
        break;
    }
}

void ShipScreen::start_scan() {
    // The ship's draws are made: the planet's value is the engine's next.
    // The planet before began on that scan (see planet_value_after).
    if (scan && scan->value() == game_state.next_planet_value() &&
        scan->ask() == game_state.required_crystals() && scan->floor() == game_state.quota) {
        scan->resume();
        return;
    }
    scan = std::make_unique<PlanetScan>(game_state.next_planet_value(),
                                        game_state.required_crystals(), game_state.quota);
}

bool ShipScreen::ready() const { return !left || !scan || scan->ready(); }

void ShipScreen::draw_waiting(Graphics& graphics, unsigned int waited) const {
    if (waited < kNoticeWait) return;
    font.draw(graphics, "Scanning nearby planets...", graphics.width() / 2, 420,
              Text::Alignment::Center);
}

Screen* ShipScreen::next_screen() const {
    // Without a scan, as when this is called before the welcome is dismissed, the planet screen
    // builds its planet itself.
    if (!scan) return new PlanetScreen(game_state);
    return new PlanetScreen(game_state, scan->take());
}

std::string ShipScreen::get_music_track() const { return "captain.ogg"; }

// The scan and `left` are not hashed, so screens that differ only in the scan's progress give the
// same digest.
void ShipScreen::digest(Hasher& hasher) const {
    hasher.add(std::string("ship"));
    game_state.digest(hasher);
    hasher.add(static_cast<int>(state));
    hasher.add(warp_factor);
    hasher.add(timer);
    hasher.add(warp_duration);
    for (Star const& star : stars) {
        hasher.add(star.x);
        hasher.add(star.y);
        hasher.add(star.vx);
        hasher.add(star.vy);
        hasher.add(star.color);
    }
    hasher.add(message != nullptr);
    if (message) {
        hasher.add(message->message);
        hasher.add(static_cast<std::uint64_t>(message->age));
    }
}

ShipScreen::State ShipScreen::get_state() const { return state; }
int ShipScreen::get_timer() const { return timer; }
double ShipScreen::get_warp_factor() const { return warp_factor; }
int ShipScreen::get_warp_duration() const { return warp_duration; }
GameState const& ShipScreen::get_game_state() const { return game_state; }
std::vector<ShipScreen::Star> const& ShipScreen::get_stars() const { return stars; }
// Null until a first message is made; the pointer dies when the next message replaces it.
AppearingText const* ShipScreen::get_message() const { return message.get(); }
