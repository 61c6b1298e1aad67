// SPDX-License-Identifier: MIT
#include "engine/work/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvane::test {
namespace {

// Every index runs exactly once in every round, on as many threads as asked, and the
// failure reported is that of the lowest failing index, whichever thread ran it.
TEST(WorkerPool, RunsEveryIndexOnceAndReportsTheLowestFailure)
{
    for (const unsigned workers : {1U, 3U}) {
        SCOPED_TRACE(workers);
        WorkerPool pool(workers);
        EXPECT_EQ(pool.size(), workers);
        for (int round = 0; round < 3; ++round) {
            std::vector<std::atomic<int>> runs(1000);
            const Status all = pool.run(runs.size(), [&](std::size_t i) -> Status {
                ++runs[i];
                return {};
            });
            EXPECT_TRUE(all);
            for (const auto& count : runs) {
                ASSERT_EQ(count.load(), 1);
            }
        }
        const Status failed = pool.run(100, [](std::size_t i) -> Status {
            if (i == 70 || i == 30) {
                return std::unexpected(EngineError{ErrorKind::Damaged, {}, std::to_string(i)});
            }
            return {};
        });
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().reason, "30");
        EXPECT_TRUE(pool.run(0, [](std::size_t) -> Status { return {}; }));
    }
}

} // namespace
} // namespace zorvane::test
