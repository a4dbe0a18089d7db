#include "actors/BackgroundRoute.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <system_error>

BackgroundRoute::BackgroundRoute(Planet const& planet, SimulatedRoute::Place start, int enough)
    : planet(planet), start(start), enough(enough), finished(done.get_future().share()) {
    begin();
}

BackgroundRoute::BackgroundRoute(BackgroundRoute const& other)
    : planet(other.planet),
      start(other.start),
      enough(other.enough),
      finished(done.get_future().share()) {
    if (other.ready()) {
        try {
            route = other.get();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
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
            work();
        });
    } catch (std::system_error const&) {
        // No thread to be had (a process limit): the same answer, found here.
        work();
    }
}

BackgroundRoute::~BackgroundRoute() {
    stop.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
}

void BackgroundRoute::work() noexcept {
    try {
        SimulatedRoute::Limits limits;
        limits.enough = enough;
        limits.stop = &stop;
        route = SimulatedRoute(planet, start, limits);
        done.set_value();
    } catch (...) {
        done.set_exception(std::current_exception());
    }
}

SimulatedRoute const& BackgroundRoute::get() const {
    finished.get();
    return route;
}

bool BackgroundRoute::ready() const {
    return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
