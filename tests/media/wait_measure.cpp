// Measures Wait as the game uses it (not a test: prints figures).
//   cpu        processor time used during Wait(5000), with a 1 s timer running
//   overshoot  how far past `ms` a Wait returns, over many short waits
//   latency    how soon an event queued from another thread is handled
#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "M_Function.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds user and system time of the whole process, seconds plus microseconds, so work on every
// thread counts; MeasureCpu uses the difference of two readings.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps the fraction of a millisecond, which a duration_cast to milliseconds would drop.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void PrintSpread(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Returns the element at index floor(q * n), clamped to the last one; with 250 values, at(0.5)
    // reads index 125 and at(0.99) reads index 247.
    const auto at = [&values](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
    };
    std::printf("%s: n=%zu min=%.3f median=%.3f p99=%.3f max=%.3f ms\n", what, values.size(), values.front(),
                at(0.5), at(0.99), values.back());
}

void MeasureCpu()
{
    int ticks = 0;
    QTimer bgmCheck;
    // The ticks show whether Wait kept handing timer events on while it ran; about five are
    // expected over the five seconds.
    QObject::connect(&bgmCheck, &QTimer::timeout, [&ticks] { ++ticks; });
    bgmCheck.start(1000);
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    M_Function::Wait(5000);
    const double wall = Ms(Clock::now() - start) / 1000.0;
    const double cpu = CpuSeconds() - cpuBefore;
    // The share of one core is processor time over wall time; e.g. 0.01 s used over 5.0 s prints
    // 0.200%.
    std::printf("cpu: Wait(5000) took %.3f s, used %.4f s of processor = %.3f%% of one core (%d timer ticks)\n",
                wall, cpu, 100.0 * cpu / wall, ticks);
}

void MeasureOvershoot()
{
    // A fixed seed gives the same 250 lengths on every run, so figures compare across runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 40);
    std::vector<double> overshoot;
    for (int i = 0; i < 250; ++i) {
        const int ms = length(random);
        const Clock::time_point start = Clock::now();
        M_Function::Wait(ms);
        // Elapsed minus requested time; a negative value means Wait returned early.
        overshoot.push_back(Ms(Clock::now() - start) - ms);
    }
    PrintSpread("overshoot past ms (250 waits of 1..40 ms)", overshoot);

    std::vector<double> long_waits;
    for (const int ms : {500, 1000, 500, 1000, 500}) {
        const Clock::time_point start = Clock::now();
        M_Function::Wait(ms);
        long_waits.push_back(Ms(Clock::now() - start) - ms);
    }
    PrintSpread("overshoot past ms (game waits of 500/1000 ms)", long_waits);
}

void MeasureLatency()
{
    std::vector<double> latency;
    std::atomic<bool> done{false};
    // The lambdas run on the main thread inside Wait, so only that thread touches latency.
    std::thread poster([&] {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> gap(3, 25);
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
            const Clock::time_point posted = Clock::now();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&latency, posted] { latency.push_back(Ms(Clock::now() - posted)); },
                Qt::QueuedConnection);
        }
    });
    M_Function::Wait(4000);
    done = true;
    poster.join();
    // Handles events posted just before the thread stopped, so they are counted before the figures
    // are printed.
    M_Function::Wait(50);
    PrintSpread("queued event handled after arrival (during Wait(4000))", latency);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MeasureCpu();
    MeasureOvershoot();
    MeasureLatency();
    return 0;
}
