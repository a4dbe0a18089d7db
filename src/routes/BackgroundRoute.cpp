#include "routes/BackgroundRoute.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <system_error>

BackgroundRoute::BackgroundRoute(Planet const& planet, SimulatedRoute::Place start, int enough,
                                 int power)
    : planet(planet),
      start(start),
      enough(enough),
      power(power),
      finished(done.get_future().share()),
      charted(drawn.get_future().share()) {
    begin();
}

BackgroundRoute::BackgroundRoute(BackgroundRoute const& other)
    : planet(other.planet),
      start(other.start),
      enough(other.enough),
      power(other.power),
      finished(done.get_future().share()),
      charted(drawn.get_future().share()) {
    if (other.ready()) {
        try {
            route = other.get();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
        // A chart still being drawn is left to the original: the copy looks
        // without one, to the same answers.
        if (other.charted_ready()) chart = other.chart;
        drawn.set_value();
    } else {
        begin();
    }
}

void BackgroundRoute::begin() {
    try {
        worker = std::thread([this] {
            // Below the frames: on a busy machine the scheduler lets the frame
            // loop run first, and the route takes what is left. On Linux a
            // thread's nice value is its own; raising it needs no privilege.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
            work(power > 0);
        });
    } catch (std::system_error const&) {
        // No thread to be had (a process limit): the same answer, found
        // here, and no chart, which would only make the looks quicker.
        work(false);
    }
}

BackgroundRoute::~BackgroundRoute() {
    stop.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
}

void BackgroundRoute::work(bool charting) noexcept {
    try {
        SimulatedRoute::Limits limits;
        limits.enough = enough;
        limits.stop = &stop;
        route = SimulatedRoute(planet, start, limits);
        done.set_value();
    } catch (...) {
        done.set_exception(std::current_exception());
    }
    try {
        if (charting) {
            MoveAtlas atlas;
            SimulatedRoute::chart(planet, start, power, atlas, &stop);
            chart = std::move(atlas);
        }
    } catch (...) {
        // No room for a chart: the looks go without one, to the same answers.
    }
    drawn.set_value();
}

SimulatedRoute const& BackgroundRoute::get() const {
    finished.get();
    return route;
}

bool BackgroundRoute::charted_ready() const {
    return charted.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<MoveAtlas> BackgroundRoute::take_chart() {
    if (!charted_ready() || !chart) {
        return std::nullopt;
    }
    std::optional<MoveAtlas> taken = std::move(chart);
    chart.reset();
    return taken;
}

bool BackgroundRoute::ready() const {
    return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
