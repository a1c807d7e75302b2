#include "Platform.h"

#include "M_Function.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace trevanta {

void EndProgram()
{
    M_Function::PlayMidi("");
    M_Function::Shutdown();
    std::_Exit(0);
}

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the window thread does the rest.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

int g_timeDivisor = 1;

} // namespace

void WatchTerminationSignals()
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { EndProgram(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

bool ShouldPreferX11(bool platformChosen, const QByteArray& waylandDisplay, const QByteArray& sessionType,
                     const QByteArray& display)
{
    const bool wayland = !waylandDisplay.isEmpty() || sessionType == "wayland";
    return !platformChosen && wayland && !display.isEmpty();
}

void PreferX11OnWayland(int argc, char* argv[])
{
    bool chosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    for (int i = 1; i < argc && !chosen; ++i) {
        const QByteArray argument(argv[i]);
        chosen = argument == "-platform" || argument == "--platform";
    }
    if (ShouldPreferX11(chosen, qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"))) {
        // Should the X server not answer after all, Wayland still carries the game.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

bool SingleInstance::Claim()
{
    // An abstract socket: no file is left behind, and the system releases it
    // when the process dies, however it dies. Binding it is atomic, so of two
    // copies started at the same moment exactly one wins.
    const QString name = QStringLiteral("trevanta-game-%1").arg(::getuid());
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server_.listen(name))
        return false;
    // A copy that only knocks is turned away at once.
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* knock = server_.nextPendingConnection()) {
            knock->abort();
            delete knock;
        }
    });
    return true;
}

void SetTimeDivisor(int divisor)
{
    g_timeDivisor = divisor > 1 ? divisor : 1;
}

std::int32_t ScaledMs(std::int32_t ms)
{
    return modProg::DivideTime(ms, g_timeDivisor);
}

void QtEventPump::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MediaAdapter::Wait(std::int32_t ms)
{
    M_Function::Wait(ScaledMs(ms));
}

void MediaAdapter::PlayWave(const std::string& path, std::int16_t mode)
{
    M_Function::PlayWave(path, mode);
}

void MediaAdapter::PlayMidi(const std::string& path)
{
    M_Function::PlayMidi(path);
}

} // namespace trevanta
