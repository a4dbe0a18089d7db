#include "screens/PlanetScreen.h"

#include "actors/PlayerCommands.h"
#include "engine/Graphics.h"
#include "engine/Hasher.h"
#include "engine/UniformInt.h"
#include "input_audio/Audio.h"
#include "input_audio/Input.h"
#include "routes/Place.h"
#include "screens/ShipScreen.h"

#include <algorithm>

namespace {

// Colours hold red, green, blue and alpha from the top byte down. The glow and fade colours have
// an alpha of zero, so that draw() can put one in with a plain OR.
constexpr unsigned int kSkyColor = 0x222034FF;
constexpr unsigned int kVeilColor = 0x00000055;
constexpr unsigned int kGlowColor = 0xFFCC3300;
constexpr unsigned int kFadeColor = 0xFFFFFF00;
constexpr unsigned int kGaugeColor = 0xD8FF00FF;

constexpr double kTile = Planet::kTileSize;  // px

// The menu panel slides up to rest with its top here.
constexpr int kPanelTop = 304;
// The glow over the player turns opaque at this point of the teleport; the
// picture then fades to white over the last second.
constexpr int kGlowTime = 8000;
// Timers that only matter up to a few seconds stop growing here, far below overflow.
constexpr int kTimerLimit = 1 << 30;

// The sum is formed before it is capped, so t must stay below 1 << 30 or the int could overflow.
void advance(int& timer, unsigned int t) {
    timer = std::min(timer + static_cast<int>(t), kTimerLimit);
}

}  // namespace

void PlanetScreen::Star::draw(Graphics& graphics, int x_offset, int y_offset) const {
    // Stars shift one pixel for every 16 the camera moves across and every 4 it moves down, which
    // makes them look far away.
    graphics.draw_pixel({x - x_offset / 16, y - y_offset / 4}, color);
}

PlanetScreen::PlanetScreen(GameState initial) : PlanetScreen(std::move(initial), std::nullopt) {}

PlanetScreen::PlanetScreen(GameState initial, PlanetScan::Choice chosen)
    : PlanetScreen(std::move(initial), std::optional<PlanetScan::Choice>(std::move(chosen))) {}

PlanetScreen::PlanetScreen(GameState initial, std::optional<PlanetScan::Choice> chosen)
    : game_state(std::move(initial)),
      text("text-tiny.png", 8, 8),
      ui("ui.png", 4, 8, 8),
      alerts("alerts.png", 1, 240, 112),
      planet(arrive(game_state, chosen)) {
    player.set_position(PlayerCommands::kLandingX, PlayerCommands::kLandingY);
    camera.snap(player, planet);

    // An enemy carries its own engine, so the vector must not grow by copying.
    enemies.reserve(kEnemyAttempts);
    for (int i = 0; i < kEnemyAttempts; ++i) spawn_enemy();

    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        int const x = UniformInt(0, 4096)(game_state.rng);
        int const y = UniformInt(0, 1024)(game_state.rng);
        unsigned int const red = static_cast<unsigned int>(UniformInt(200, 255)(game_state.rng));
        unsigned int const green = static_cast<unsigned int>(UniformInt(200, 255)(game_state.rng));
        unsigned int const blue = static_cast<unsigned int>(UniformInt(200, 255)(game_state.rng));
        stars.push_back({x, y, red << 24 | green << 16 | blue << 8 | 0xFFu});
    }
    if (chosen) {
        candidate = chosen->candidate;
        // The scan's route is the one plan_route would work out: from the
        // landing place, until it collects the crystals asked for.
        route.emplace(planet, here(), std::move(chosen->route), kPower);
    } else {
        plan_route();
    }
}

Planet PlanetScreen::arrive(GameState& state, std::optional<PlanetScan::Choice>& chosen) {
    unsigned int const value = static_cast<unsigned int>(state.rng());
    if (chosen && chosen->value == value && chosen->planet) return std::move(*chosen->planet);
    // A scan for another value (never, from the ship) is not this visit's.
    chosen.reset();
    return Planet(value, Planet::kBuilt);
}

void PlanetScreen::plan_route() {
    // The route being worked out for the planet before, if any, stops first.
    route.reset();
    asked.reset();
    // The quota asks no more than required_crystals(): a route that collects
    // that many is as good as the best, and found sooner. Then it charts the
    // moves a player with a full jetpack can make from there, so that a
    // later look for a crystal within reach seldom flies a move itself.
    route.emplace(planet, here(), game_state.required_crystals(), kPower);
}

// Plans afresh from the player's present place with the charges left, whereas get_route() keeps
// the plan made with a full jetpack.
int PlanetScreen::reachable_from_here() const {
    // Crystals already collected are gone from the planet's items.
    return reachable_from(planet, here(), power);
}

int PlanetScreen::reachable_from(Planet const& planet, SimulatedRoute::Place place, int power) {
    return SimulatedRoute(planet, place, {power}).count();
}

bool PlanetScreen::stranded() {
    ask_stranded();
    return route->wait_stranded();
}

bool PlanetScreen::Look::operator==(Look const& other) const {
    return place.column == other.place.column && place.row == other.place.row &&
           power == other.power && items == other.items;
}

void PlanetScreen::ask_stranded() {
    Look const now{here(), power, planet.items.size()};
    if (asked && *asked == now) return;
    asked = now;
    // Crystals already collected are gone from the planet's items.
    route->ask_stranded(now.place, power, planet.items);
    if (ahead.scan) ahead.scan->pause();
}

void PlanetScreen::look_ahead() {
    std::unique_ptr<PlanetScan>& next_scan = ahead.scan;
    if (!next_scan) {
        // One thread at a time keeps a core busy: the chart, then the scan.
        if (!route->charted_ready()) return;
        // Nothing this screen does after its construction draws from the
        // engine, so the ship's draws, and the value after them, are known.
        // The route is known once the chart is.
        GameState after = game_state;
        after.planets_cleared += 1;
        after.quota = get_quota();
        next_scan = std::make_unique<PlanetScan>(ShipScreen::planet_value_after(after),
                                                 after.required_crystals(), after.quota);
    }
    if (asked && !route->stranded_answer()) {
        next_scan->pause();
    } else {
        next_scan->resume();
    }
}

bool PlanetScreen::answer_pending() const {
    // The teleport's end hands the quota on to the ship.
    if (state == Teleporting) return !route->ready();
    if (state != MenuOpen || menu_choice != 1) return false;
    if (collected >= game_state.required_crystals()) return false;
    if (!route->ready()) return true;
    if (collected >= get_quota()) return false;
    Look const now{here(), power, planet.items.size()};
    return !asked || !(*asked == now) || !route->stranded_answer();
}

bool PlanetScreen::ready() const { return !answer_pending(); }

void PlanetScreen::draw_waiting(Graphics& graphics, unsigned int waited) const {
    if (waited < kNoticeWait) return;
    text.draw(graphics, "The ship is working out its answer...", graphics.width() / 2, 436,
              Text::Alignment::Center);
}

int PlanetScreen::get_candidate() const { return candidate; }

SimulatedRoute::Place PlanetScreen::here() const {
    return Place::landing_place(planet, player.x, player.y);
}

PlanetScreen::~PlanetScreen() = default;

// Starts at a random cave tile and climbs to the first tile that is not cave. Unless that is rock
// the attempt adds no enemy, so there may be fewer than kEnemyAttempts, and no enemy seed is drawn
// from the game's engine.
void PlanetScreen::spawn_enemy() {
    Planet::Tile tile = planet.get_random_tile(Planet::Tile::Cave);
    while (tile.value == Planet::Tile::Cave) {
        // tile() is asked in pixels: one pixel above the top edge of row 5, at kTile * 5 - 1, lies
        // in row 4.
        tile = planet.tile(kTile * tile.x, kTile * tile.y - 1);
    }
    if (tile.value != Planet::Tile::Rock) return;
    unsigned int const seed = static_cast<unsigned int>(game_state.rng());
    // Centred under the rock tile, the 6-pixel body touching its underside.
    double const x = (kTile * tile.x + kTile * (tile.x + 1)) * 0.5;
    double const y = kTile * (tile.y + 1) + 6;
    enemies.emplace_back(x, y, seed);
}

// Replaces a hint still on show and gives the new one its full time.
void PlanetScreen::show_hint(std::string const& message) {
    hint = message;
    hint_timer = 0;
}

bool PlanetScreen::update(Input const& input, Audio& audio, unsigned int elapsed) {
    look_ahead();
    unsigned int const t = PlayerCommands::frame_time(elapsed);
    switch (state) {
    case Exploring:
        explore(input, audio, t);
        return true;
    case MenuOpen:
        use_menu(input, audio, t);
        return true;
    case Teleporting:
        return teleport(audio, t);
    default:
        return true;
    }
}

void PlanetScreen::explore(Input const& input, Audio& audio, unsigned int t) {
    advance(hint_timer, t);

    PlayerCommands::Buttons buttons;
    buttons.left = input.held(Input::Button::Left);
    buttons.right = input.held(Input::Button::Right);
    buttons.down = input.held(Input::Button::Down);
    buttons.jump_pressed = input.pressed(Input::Button::A);
    buttons.jump_released = input.released(Input::Button::A);
    switch (PlayerCommands::apply(player, planet, buttons, power > 0)) {
    case PlayerCommands::Jet::Boosted:
        --power;
        audio.play_random_sample("jetpack.wav", 8);
        if (power == kPower / 2 && game_state.crystals == 0) {
            show_hint("My suit is running low on power.  I need to use it carefully.");
        }
        break;
    case PlayerCommands::Jet::Refused:
        audio.play_random_sample("nope.wav", 8);
        break;
    default:
        break;
    }

    bool const opened = input.pressed(Input::Button::Start);
    if (opened) {
        audio.play_random_sample("beep.wav", 8);
        state = MenuOpen;
        menu_choice = 0;
        menu_timer = 0;
    }

    const Item item = planet.take_item(player.x, player.y);
    if (item.type == Item::Type::Crystal) {
        audio.play_random_sample("crystal.wav", 2);
        ++collected;
        // So that the look the menu asks for later only reads its answer.
        route->taken(planet.items);
    }

    for (Enemy& enemy : enemies) enemy.update(audio, planet, player, t);
    player.update(planet, audio, t);
    camera.update(player, planet, t);

    // Crossing the seam moves player and camera together, so the view stays continuous.
    if (double const shift = PlayerCommands::wrap_seam(player); shift != 0) camera.x += shift;

    // Nothing moves while the menu is open: the answer "Return to ship" may
    // need is worked out from now on, while the player chooses.
    if (opened && collected < game_state.required_crystals() &&
        (!route->ready() || collected < get_quota()))
        ask_stranded();
}

void PlanetScreen::use_menu(Input const& input, Audio& audio, unsigned int t) {
    advance(menu_timer, t);

    if (input.pressed(Input::Button::Start)) {
        // Each test is made only if those before it fail. With 5 crystals required and a route
        // that collects 3, the quota is 3, so 3 are enough; with 2, the ship comes only if no
        // further crystal is within reach.
        if (menu_choice == 1) {
            // With all the crystals asked for, the ship comes without a look at the route.
            if (collected >= game_state.required_crystals() || collected >= get_quota() ||
                stranded()) {
                state = Teleporting;
                teleport_timer = 0;
                audio.play_random_sample("beep.wav", 8);
                audio.play_sample("teleport.wav");
            } else {
                audio.play_random_sample("nope.wav", 8);
                state = Exploring;
                int const quota = get_quota();
                // A quota of 0 has already let the player go above, so it is at least 1 here.
                if (quota == 1) {
                    show_hint("The computer said I need to find some crystals.");
                } else {
                    show_hint("I need " + std::to_string(quota) +
                              " crystals before I can head back.");
                }
            }
        } else if (menu_choice == 0) {
            audio.play_random_sample("beep.wav", 8);
            state = Exploring;
        }
    }

    // The choice stays at 0 or 1 and does not wrap around. Start is read first, so pressed
    // together with Down it acts on the choice from before.
    if (input.pressed(Input::Button::Up) && menu_choice > 0) {
        --menu_choice;
        audio.play_random_sample("beep.wav", 8);
    }
    if (input.pressed(Input::Button::Down) && menu_choice <= 0) {
        ++menu_choice;
        audio.play_random_sample("beep.wav", 8);
    }
}

bool PlanetScreen::teleport(Audio& audio, unsigned int t) {
    for (Enemy& enemy : enemies) enemy.update(audio, planet, player, t);
    teleport_timer += static_cast<int>(t);
    if (teleport_timer > kTeleportTime) {
        game_state.quota = get_quota();
        game_state.planets_cleared += 1;
        game_state.crystals += collected;
        return false;
    }
    return true;
}

void PlanetScreen::draw(Graphics& graphics) const {
    int const cx = static_cast<int>(camera.x);
    int const cy = static_cast<int>(camera.y);
    int const width = graphics.width();
    int const height = graphics.height();
    constexpr int kWrap = static_cast<int>(Planet::kWidth);

    // Later drawing covers earlier, so the order runs from back to front. Gauge, count and hint
    // come last and stay readable over the menu's veil and the fade to white.
    graphics.clear(kSkyColor);
    for (Star const& star : stars) star.draw(graphics, cx, cy);
    planet.draw(graphics, cx, cy);
    player.draw(graphics, cx, cy);

    // Enemies are drawn on both sides of the seam; each skips itself when far off the picture.
    int const ex = ((cx % kWrap) + kWrap) % kWrap;
    // ex is the camera's x brought into the range from 0 to kWrap - 1, also when cx is negative.
    // With cx at -20, the first pass uses kWrap - 20 and the second -20, which shows the enemies
    // on the other side of the seam.
    for (Enemy const& enemy : enemies) {
        enemy.draw(graphics, ex, cy);
        enemy.draw(graphics, ex - kWrap, cy);
    }

    if (state == MenuOpen) {
        graphics.draw_rect({0, 0}, {width, height}, kVeilColor, true);
        // The panel rises from the bottom edge by one pixel a millisecond: in a picture 480 high
        // it is at 380 after 100 ms and rests at 304 after 176 ms.
        int const py = std::max(height - menu_timer, kPanelTop);
        alerts.draw(graphics, 2, 136, py);
        text.draw(graphics, "Explore", 192, py + 24, Text::Alignment::Left);
        text.draw(graphics, "Return to ship", 192, py + 32, Text::Alignment::Left);
        text.draw(graphics, ">", 184, py + 24 + 8 * menu_choice, Text::Alignment::Left);
    } else if (state == Teleporting) {
        int const t = teleport_timer;
        // Alpha grows in step with the time: 127 after 4000 ms, 255 from 8000 ms on.
        unsigned int const glow = static_cast<unsigned int>(std::min(t * 255 / kGlowTime, 255));
        const Rect box = player.hitbox();
        graphics.draw_rect({static_cast<int>(box.left) - cx, static_cast<int>(box.top) - cy},
                           {static_cast<int>(box.right) - cx, static_cast<int>(box.bottom) - cy},
                           kGlowColor | glow, true);
        if (t > kGlowTime) {
            // Counts from the end of the glow: 500 ms later alpha is 127, and after 1000 ms the
            // picture is white.
            unsigned int const fade =
                static_cast<unsigned int>(std::min((t - kGlowTime) * 255 / 1000, 255));
            graphics.draw_rect({0, 0}, {width, height}, kFadeColor | fade, true);
        }
    }

    // Two pixels wide per charge, so 10 charges reach from x 6 to 26. Drawn before the ui sprites,
    // which lie on top of it.
    graphics.draw_rect({6, 6}, {6 + 2 * power, 10}, kGaugeColor, true);
    ui.draw(graphics, 0, 4, 4);
    ui.draw(graphics, 1, 12, 4);
    ui.draw(graphics, 1, 20, 4);
    ui.draw(graphics, 2, 28, 4);
    text.draw(graphics, std::to_string(collected), width - 12, 4, Text::Alignment::Right);
    ui.draw(graphics, 3, width - 12, 4);
    // hint_timer advances only in explore(), so time spent in the menu does not use up a hint.
    if (!hint.empty() && hint_timer < kHintTime) {
        text.draw(graphics, hint, width / 2, 420, Text::Alignment::Center);
    }
}

Screen* PlanetScreen::next_screen() const {
    return new ShipScreen(game_state, std::move(ahead.scan));
}

std::string PlanetScreen::get_music_track() const { return "depths.ogg"; }

// The values go in by a fixed order, so adding, dropping or moving one changes the digest of the
// same play. Stars, route and atlas are not part of it.
void PlanetScreen::digest(Hasher& hasher) const {
    hasher.add(std::string("planet"));
    game_state.digest(hasher);
    hasher.add(planet.name);
    hasher.add(state);
    hasher.add(collected);
    hasher.add(power);
    hasher.add(menu_choice);
    hasher.add(menu_timer);
    hasher.add(hint);
    hasher.add(hint_timer);
    hasher.add(teleport_timer);
    hasher.add(player.x);
    hasher.add(player.y);
    hasher.add(player.vx);
    hasher.add(player.vy);
    hasher.add(player.facing);
    hasher.add(player.grounded);
    hasher.add(player.direction);
    hasher.add(player.walk_timer);
    hasher.add(player.ducking);
    hasher.add(camera.x);
    hasher.add(camera.y);
    // The items still lying about tell which crystals were collected.
    hasher.add(static_cast<std::uint64_t>(planet.items.size()));
    for (Item const& item : planet.items) {
        hasher.add(static_cast<int>(item.type));
        hasher.add(item.x);
        hasher.add(item.y);
    }
    // The count goes in before the elements, so that the end of the list is part of the digest
    // too.
    hasher.add(static_cast<std::uint64_t>(enemies.size()));
    for (Enemy const& enemy : enemies) {
        hasher.add(enemy.x);
        hasher.add(enemy.y);
        hasher.add(enemy.vx);
        hasher.add(enemy.vy);
        hasher.add(enemy.ay);
        hasher.add(enemy.state);
        hasher.add(enemy.timer);
        hasher.add(enemy.facing);
    }
}

Planet& PlanetScreen::get_planet() { return planet; }
Planet const& PlanetScreen::get_planet() const { return planet; }
Player& PlanetScreen::get_player() { return player; }
Player const& PlanetScreen::get_player() const { return player; }
Camera& PlanetScreen::get_camera() { return camera; }
GameState const& PlanetScreen::get_game_state() const { return game_state; }
std::vector<Enemy> const& PlanetScreen::get_enemies() const { return enemies; }
std::vector<PlanetScreen::Star> const& PlanetScreen::get_stars() const { return stars; }
int PlanetScreen::get_state() const { return state; }
std::string const& PlanetScreen::get_hint() const { return hint; }
int PlanetScreen::get_hint_timer() const { return hint_timer; }
int PlanetScreen::get_collected() const { return collected; }
int PlanetScreen::get_power() const { return power; }
// Values outside the range go to its nearer end. The route is not planned again and still assumes
// a full jetpack.
void PlanetScreen::set_power(int charges) { power = std::clamp(charges, 0, kPower); }
int PlanetScreen::get_menu_choice() const { return menu_choice; }
int PlanetScreen::get_menu_timer() const { return menu_timer; }
int PlanetScreen::get_teleport_timer() const { return teleport_timer; }
SimulatedRoute const& PlanetScreen::get_route() const { return route->get(); }
// With 8 crystals required and a route that collects 6, the quota is 6. Spending charges does not
// lower it, since only plan_route() replaces the route.
int PlanetScreen::get_quota() const {
    return std::min(game_state.required_crystals(), get_route().count());
}

bool PlanetScreen::route_ready() const { return route->ready(); }

// The moves are charted after the route is found, so this can still be false when route_ready() is
// true.
bool PlanetScreen::moves_charted() const { return route->charted_ready(); }
