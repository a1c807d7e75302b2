#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include "M_Function.h"
#include "M_FunctionTesting.h"

namespace {

using M_Function::Wait;
namespace Testing = M_Function::Testing;

// The real clock moved so that its first reading is `first`: the wait runs
// in real time while the counter sits wherever the test wants it.
Testing::TickSource ClockStartingAt(std::uint32_t first)
{
    const std::uint32_t base = Testing::RealTickCount();
    return [first, base] { return static_cast<std::uint32_t>(first + (Testing::RealTickCount() - base)); };
}

void Post(int& counter)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&counter] { ++counter; }, Qt::QueuedConnection);
}

class WaitTest : public testing::Test {
protected:
    void TearDown() override
    {
        QCoreApplication::processEvents();
        Testing::Reset();
    }
};

class WaitNoTime : public WaitTest, public testing::WithParamInterface<std::int32_t> {};

TEST_P(WaitNoTime, ReturnsAtOnceWithoutHandlingEvents)
{
    int handled = 0;
    Post(handled);
    Wait(GetParam());
    EXPECT_EQ(handled, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 1);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, WaitNoTime,
                         testing::Values(0, -1, -1000, std::numeric_limits<std::int32_t>::min()));

class WaitAcrossBoundary : public WaitTest, public testing::WithParamInterface<std::uint32_t> {};

// A comparison done in signed or in widened arithmetic ends such a wait at
// once, or never.
TEST_P(WaitAcrossBoundary, LastsTheFullTime)
{
    const std::uint32_t start = GetParam();
    const Testing::TickSource clock = ClockStartingAt(start);
    Testing::SetTickSource(clock);
    Wait(400);
    const std::uint32_t end = clock();
    EXPECT_GE(static_cast<std::uint32_t>(end - start), 400u);
    EXPECT_LT(static_cast<std::uint32_t>(end - start), 0x80000000u);
}

INSTANTIATE_TEST_SUITE_P(Counter, WaitAcrossBoundary,
                         testing::Values(0xFFFFFFFFu - 199u,   // 200 ms before the wrap to 0
                                         0x7FFFFFFFu - 199u)); // 200 ms below 2^31

TEST_F(WaitTest, HandlesEventsQueuedBeforeDuringAndAtTheEnd)
{
    int before = 0;
    int fromTimer = 0;
    int fromThread = 0;
    int atTheEnd = 0;
    Post(before);
    QTimer::singleShot(30, QCoreApplication::instance(), [&fromTimer] { ++fromTimer; });
    std::thread poster([&fromThread] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Post(fromThread);
    });

    // The clock posts one more event at the reading that finds the time up:
    // only a last round of event handling after that reading gets to it.
    const std::uint32_t start = 1000;
    const Testing::TickSource moved = ClockStartingAt(start);
    bool posted = false;
    Testing::SetTickSource([&] {
        const std::uint32_t now = moved();
        if (!posted && static_cast<std::uint32_t>(now - start) >= 150u) {
            posted = true;
            Post(atTheEnd);
        }
        return now;
    });
    Wait(150);
    poster.join();

    EXPECT_EQ(before, 1);
    EXPECT_EQ(fromTimer, 1);
    EXPECT_EQ(fromThread, 1);
    EXPECT_TRUE(posted);
    EXPECT_EQ(atTheEnd, 1);
}

// A handler inside the wait may wait itself, shorter or longer than what is
// left of the outer wait. The outer wait must end on its own deadline, not on
// some later, unrelated event (here a far-off guard timer).
class NestedWait : public WaitTest, public testing::WithParamInterface<std::int32_t> {};

TEST_P(NestedWait, OuterWaitEndsOnItsOwnDeadline)
{
    const Testing::TickSource clock = ClockStartingAt(5000);
    Testing::SetTickSource(clock);
    const std::int32_t inner = GetParam();
    std::uint32_t innerElapsed = 0;
    QTimer::singleShot(50, QCoreApplication::instance(), [&] {
        const std::uint32_t innerStart = clock();
        Wait(inner);
        innerElapsed = clock() - innerStart;
    });
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&guardFired] { guardFired = true; });
    guard.start(5000);

    const std::uint32_t start = clock();
    Wait(300);
    const std::uint32_t elapsed = clock() - start;

    EXPECT_GE(innerElapsed, static_cast<std::uint32_t>(inner));
    EXPECT_GE(elapsed, 300u);
    EXPECT_FALSE(guardFired);
}

INSTANTIATE_TEST_SUITE_P(InnerLength, NestedWait, testing::Values(50, 400));

} // namespace
