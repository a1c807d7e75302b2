// Figures, not a test: how long after a click arrives its handler has run,
// while the engine is blocked in its wait for the player's card. The
// clicks come from another thread, as the window system's do, so the time
// includes waking the sleeping window thread.
//
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy windows_click_latency
#include "Game.h"
#include "Looks.h"
#include "M_Function.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Posts a press and then a release at the same widget-local point. Posting only queues them for
// the window thread, so the calling thread goes on without waiting for any handler; the release
// carries NoButton because no button is held after it.
void PostClick(QWidget* target, QPoint at)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Converts a steady-clock duration to fractional milliseconds; for example, 1500 microseconds
// gives 1.5.
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The pointing device is made on first use; make it here, on the window thread.
    QPointingDevice::primaryPointingDevice();
    trevanta::InstallFontSubstitutes();
    trevanta::Game game(1);
    game.InitTables();
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.Table().HideMain();
    game.Engine().SetupTable();
    game.Table().ShowMain();
    trevanta::frmMain* form = game.Table().Main();
    if (!QTest::qWaitForWindowExposed(form))
        return 1;

    // Holds the tick count at the moment a wrapped handler returned. It is atomic because the
    // window thread writes it while the clicker thread reads it.
    std::atomic<Clock::rep> handled{0};
    auto listClick = form->lstTefuda_Click;
    auto buttonClick = form->cmdOutput_Click;
    // Each wrapper calls the original handler first, so the stamp marks when the handler has
    // finished.
    form->lstTefuda_Click = [&] {
        listClick();
        handled = Clock::now().time_since_epoch().count();
    };
    form->cmdOutput_Click = [&] {
        buttonClick();
        handled = Clock::now().time_since_epoch().count();
    };

    std::vector<double> list, button;
    for (int round = 0; round < 40; ++round) {
        auto& g = game.State();
        for (int slot = 0; slot < 13; ++slot)
            g.Tefuda[slot][3] = static_cast<modProg::CardCode>(slot);
        g.Turn = 3;
        g.PlayCount = 1;
        g.Mark = {-1, 2};
        game.Engine().RefreshTefuda();

        const QPoint item = form->lstTefuda->visualItemRect(form->lstTefuda->item(0)).center();
        const QPoint middle = form->cmdOutput->rect().center();
        // The clicker first waits 60 ms so that PlayerTurn is already blocked, then times from
        // posting to the stamp; each later 60 ms pause gives the handler time to run before the
        // stamp is read.
        std::thread clicker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            const auto t0 = Clock::now();
            PostClick(form->lstTefuda->viewport(), item);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            // Rebuilds a time point from the stored tick count so that t0 can be subtracted from
            // it.
            list.push_back(Ms(Clock::time_point(Clock::duration(handled.load())) - t0));
            const auto t1 = Clock::now();
            PostClick(form->cmdOutput, middle);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            button.push_back(Ms(Clock::time_point(Clock::duration(handled.load())) - t1));
        });
        // Runs on the window thread and handles the posted clicks there; the join afterwards
        // ensures list and button are read only once the clicker has stopped writing them.
        game.Engine().PlayerTurn();
        clicker.join();
    }

    for (auto* figures : {&list, &button}) {
        std::sort(figures->begin(), figures->end());
        // After sorting, index size/2 is the median, taken as the upper middle for an even count
        // (element 20 of 40), and back() is the worst.
        std::printf("%s: median %.3f ms, worst %.3f ms over %zu clicks\n", figures == &list ? "hand list" : "play button",
                    (*figures)[figures->size() / 2], figures->back(), figures->size());
    }
    std::fflush(stdout);
    // _Exit skips destructors and atexit handlers and does not flush stdio, hence the explicit
    // flush before it.
    std::_Exit(0);
}
