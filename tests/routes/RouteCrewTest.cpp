#include "routes/RouteCrew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Round after round, every piece is worked exactly once, by a worker the
// crew has, and the round returns only once all are done.
TEST(RouteCrew, WorksEveryPieceOnceARound) {
    for (int const helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        RouteCrew crew(helpers);
        EXPECT_EQ(crew.helpers(), static_cast<std::size_t>(helpers));
        for (std::size_t const count : {0u, 1u, 2u, 7u, 500u}) {
            std::vector<std::atomic<int>> worked(count);
            std::vector<std::size_t> by(count, 99);
            crew.run(count, [&](std::size_t index, std::size_t worker) {
                worked[index].fetch_add(1);
                by[index] = worker;
            });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(worked[i].load(), 1) << "piece " << i << " of " << count;
                EXPECT_LE(by[i], crew.helpers()) << "piece " << i << " of " << count;
            }
        }
    }
}

// Alone, the asking thread works every piece, in order.
TEST(RouteCrew, WithoutHelpersTheAskingThreadWorksInOrder) {
    RouteCrew crew(0);
    std::vector<std::size_t> order;
    std::thread::id const asking = std::this_thread::get_id();
    crew.run(5, [&](std::size_t index, std::size_t worker) {
        EXPECT_EQ(worker, 0u);
        EXPECT_EQ(std::this_thread::get_id(), asking);
        order.push_back(index);
    });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

// What a piece throws reaches the asking thread once the round is over, and
// the crew works the next round as before.
TEST(RouteCrew, APieceThatThrowsFailsItsRoundOnly) {
    for (int const helpers : {0, 2}) {
        SCOPED_TRACE(helpers);
        RouteCrew crew(helpers);
        std::atomic<int> running{0};
        std::atomic<bool> overlapped{false};
        EXPECT_THROW(crew.run(64,
                              [&](std::size_t index, std::size_t) {
                                  running.fetch_add(1);
                                  if (index == 5) {
                                      running.fetch_sub(1);
                                      throw std::runtime_error("piece 5");
                                  }
                                  running.fetch_sub(1);
                              }),
                     std::runtime_error);
        // No piece of the failed round is still running.
        crew.run(1, [&](std::size_t, std::size_t) { overlapped = running.load() != 0; });
        EXPECT_FALSE(overlapped.load());
        std::atomic<int> total{0};
        crew.run(10,
                 [&](std::size_t index, std::size_t) { total.fetch_add(static_cast<int>(index)); });
        EXPECT_EQ(total.load(), 45);
    }
}

}  // namespace
