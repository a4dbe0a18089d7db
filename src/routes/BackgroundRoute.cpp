#include "routes/BackgroundRoute.h"

#include "routes/RouteCrew.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

BackgroundRoute::BackgroundRoute(Planet const& planet, SimulatedRoute::Place start, int enough,
                                 int power)
    : planet(planet),
      start(start),
      enough(enough),
      power(power),
      finished(done.get_future().share()) {
    begin();
}

BackgroundRoute::BackgroundRoute(Planet const& planet, SimulatedRoute::Place start,
                                 SimulatedRoute known, int power)
    : planet(planet),
      start(start),
      enough(SimulatedRoute::kEveryPlace),
      power(power),
      route(std::move(known)),
      finished(done.get_future().share()) {
    done.set_value();
    begin();
}

BackgroundRoute::BackgroundRoute(BackgroundRoute const& other)
    : planet(other.planet),
      start(other.start),
      enough(other.enough),
      power(other.power),
      finished(done.get_future().share()) {
    if (other.ready()) {
        try {
            route = other.get();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    }
    begin();
}

void BackgroundRoute::begin() {
    bool const routed = ready();
    try {
        worker = std::thread([this, routed] {
            // Below the frames: on a busy machine the scheduler lets the frame
            // loop run first, and the route takes what is left. On Linux a
            // thread's nice value is its own; raising it needs no privilege.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
            if (!routed)
                work(power > 0);
            else if (power > 0)
                draw_chart();
            charted.store(true, std::memory_order_release);
            if (power > 0) {
                // The ship's scan starts now, and matters more: a player may
                // wait for it at the ship.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kRestNice);
                if (until_done([this] {
                        SimulatedRoute::chart_planet(planet, power, atlas, &chart_stop);
                    })) {
                    keep_up();
                }
            }
        });
    } catch (std::system_error const&) {
        // No thread to be had (a process limit): the same answer, found
        // here, and no chart, which would only make the looks quicker.
        if (!routed) work(false);
        charted.store(true, std::memory_order_release);
    }
}

BackgroundRoute::~BackgroundRoute() {
    stop.store(true, std::memory_order_relaxed);
    look_stop.store(true, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> const lock(asking);
        chart_stop.store(true, std::memory_order_relaxed);
    }
    looked.notify_all();
    if (looker.joinable()) looker.join();
    if (worker.joinable()) worker.join();
}

void BackgroundRoute::work(bool charting) noexcept {
    try {
        SimulatedRoute::Limits limits;
        limits.enough = enough;
        limits.stop = &stop;
        limits.helpers = RouteCrew::helpers_for(RouteCrew::usable_cores());
        route = SimulatedRoute(planet, start, limits);
        done.set_value();
    } catch (...) {
        done.set_exception(std::current_exception());
    }
    if (charting) draw_chart();
}

// Charts from the start until done.
void BackgroundRoute::draw_chart() {
    until_done([this] { SimulatedRoute::chart(planet, start, power, atlas, &chart_stop); });
}

// Whenever crystals have been taken since, works the chart's answers out
// again for those left, until stopped.
void BackgroundRoute::keep_up() {
    for (;;) {
        std::vector<Item> items;
        {
            std::unique_lock<std::mutex> lock(asking);
            looked.wait(lock, [this] {
                return stop.load(std::memory_order_relaxed) || latest.has_value();
            });
            if (stop.load(std::memory_order_relaxed)) return;
            items = std::move(*latest);
            latest.reset();
        }
        try {
            std::unique_ptr<Planet> const now = with_items(std::move(items));
            if (!until_done([&] { SimulatedRoute::rechart(*now, power, atlas, &chart_stop); })) {
                return;
            }
        } catch (...) {
            // No room for a copy of the planet: the looks work the answers
            // out themselves, the same.
            return;
        }
    }
}

// Does a piece of the chart's work until done, stepping aside (keeping what
// it flew) whenever a look wants the atlas, and going on once no look does.
// False when stopped for good, or out of room.
template <typename Work>
bool BackgroundRoute::until_done(Work const& work) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(asking);
            looked.wait(lock,
                        [this] { return looks == 0 || stop.load(std::memory_order_relaxed); });
            if (stop.load(std::memory_order_relaxed)) return false;
        }
        std::lock_guard<std::mutex> const hold(flying);
        try {
            work();
        } catch (...) {
            // No room for more of a chart: the looks go on with what there
            // is, to the same answers.
            return false;
        }
        // Stopped work leaves every trial it made whole; work stopped just as
        // it ended only does again what is already known.
        if (!chart_stop.load(std::memory_order_relaxed)) return true;
    }
}

// The planet as handed over, with only `items` lying on it. On the heap: a
// planet (4 MB) may not fit on a thread's stack, which is as big as the
// user's stack limit (ulimit -s) says, or 2 MB with no limit.
std::unique_ptr<Planet> BackgroundRoute::with_items(std::vector<Item> items) const {
    auto now = std::make_unique<Planet>(planet);
    now->items = std::move(items);
    return now;
}

void BackgroundRoute::taken(std::vector<Item> items) {
    {
        std::lock_guard<std::mutex> const lock(asking);
        latest = std::move(items);
    }
    looked.notify_all();
}

void BackgroundRoute::ask_stranded(SimulatedRoute::Place place, int power,
                                   std::vector<Item> items) {
    end_look();
    look_stop.store(false, std::memory_order_relaxed);
    answered.store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> const lock(asking);
        ++looks;
        chart_stop.store(true, std::memory_order_relaxed);
    }
    try {
        looker = std::thread(
            [this, place, power, items = std::move(items)] { look(place, power, items); });
    } catch (std::system_error const&) {
        look(place, power, items);
    }
}

void BackgroundRoute::look(SimulatedRoute::Place place, int power,
                           std::vector<Item> const& items) noexcept {
    bool answer = false;
    try {
        std::unique_ptr<Planet> const now = with_items(items);
        std::lock_guard<std::mutex> const hold(flying);
        answer = !SimulatedRoute::reaches_a_crystal(*now, place, power, atlas, &look_stop);
    } catch (...) {
        // No room to look: the ship comes, as it does for a player with no
        // way on; never a refusal that cannot be checked.
        answer = true;
    }
    {
        std::lock_guard<std::mutex> const lock(asking);
        stranded = answer;
        if (--looks == 0 && !stop.load(std::memory_order_relaxed))
            chart_stop.store(false, std::memory_order_relaxed);
    }
    answered.store(true, std::memory_order_release);
    looked.notify_all();
}

void BackgroundRoute::end_look() {
    if (!looker.joinable()) return;
    look_stop.store(true, std::memory_order_relaxed);
    looker.join();
}

std::optional<bool> BackgroundRoute::stranded_answer() const {
    if (!answered.load(std::memory_order_acquire)) return std::nullopt;
    // The looker wrote it before `answered`; no one writes it again until
    // the next ask, on this thread.
    return stranded;
}

bool BackgroundRoute::wait_stranded() {
    if (looker.joinable()) looker.join();
    return stranded;
}

SimulatedRoute const& BackgroundRoute::get() const {
    finished.get();
    return route;
}

bool BackgroundRoute::charted_ready() const { return charted.load(std::memory_order_acquire); }

bool BackgroundRoute::ready() const {
    return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
