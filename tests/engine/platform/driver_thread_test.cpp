/*
 * Checks that jobs given to the driver thread run one after another away from the caller's thread,
 * that an exception reaches whoever waits next, and that a job can run another from inside.
 */
#include "engine/platform/driver_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace gm {
namespace {

TEST(DriverThread, RunsJobsInTheOrderAskedOnAThreadOfItsOwn) {
    std::vector<int> order;
    bool onItsThread = true;
    for (int job = 0; job < 100; ++job) {
        DriverThread::Post([&order, &onItsThread, job] {
            onItsThread = onItsThread && DriverThread::IsCurrent();
            // The first is slow, so that later ones would overtake it if they could.
            if (job == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            order.push_back(job);
        });
    }
    int seenByRun = -1;
    // Run comes back only after the jobs posted before it, so order needs no lock and outlives the
    // jobs that refer to it.
    DriverThread::Run([&] { seenByRun = static_cast<int>(order.size()); });
    EXPECT_EQ(seenByRun, 100);
    ASSERT_EQ(order.size(), 100u);
    for (int job = 0; job < 100; ++job) EXPECT_EQ(order[job], job);
    EXPECT_TRUE(onItsThread);
    EXPECT_FALSE(DriverThread::IsCurrent());
}

TEST(DriverThread, AFailureComesBackToTheWaiterOnceAndTheThreadGoesOn) {
    EXPECT_THROW(DriverThread::Run([] { throw std::runtime_error("no texture"); }), std::runtime_error);

    std::atomic<bool> after = false;
    DriverThread::Post([] { throw std::runtime_error("posted"); });
    DriverThread::Post([&after] { after = true; });
    // Wait throws what the posted job threw, yet the job behind it has run too.
    EXPECT_THROW(DriverThread::Wait(), std::runtime_error);
    EXPECT_TRUE(after);
    EXPECT_NO_THROW(DriverThread::Wait());
    EXPECT_NO_THROW(DriverThread::Run([] {}));
}

TEST(DriverThread, AJobMayAskForMoreWithoutWaitingForItself) {
    int inner = 0;
    // The inner Run is called on the driver thread itself and would never return if it queued
    // behind the outer job.
    DriverThread::Run([&inner] { DriverThread::Run([&inner] { inner = 1; }); });
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace gm
