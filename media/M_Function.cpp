#include "M_Function.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "M_FunctionTesting.h"
#include "MusicCommands.h"
#include "SdlAudio.h"
#include "Timing.h"

namespace M_Function {
namespace {

Testing::TickSource g_tickSource;
Testing::CommandSink g_commandSink;

std::uint32_t TickCount() { return g_tickSource ? g_tickSource() : Testing::RealTickCount(); }

MusicCommands& RealMusic()
{
    static MusicCommands commands(SdlAudio::Music());
    return commands;
}

CommandResult RouteMusicCommand(const std::string& command)
{
    if (g_commandSink) {
        return g_commandSink(command);
    }
    return RealMusic().Send(command);
}

// Handles every pending event; when `blockMs` > 0 and nothing is pending,
// sleeps until an event arrives or `blockMs` has run out.
void ProcessPendingEvents(std::uint32_t blockMs)
{
    if (QCoreApplication::instance() == nullptr) {
        if (blockMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(blockMs));
        }
        return;
    }
    if (blockMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The timer is only there to wake the blocking call at the deadline; it
    // is armed afresh on every pass, since a nested wait inside a handler may
    // have consumed an earlier one.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(static_cast<int>(blockMs));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    deadline.stop();
    // Whatever arrived while the first events were being handled.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

void Wait(std::int32_t ms)
{
    // On the unsigned millisecond counter, a wait across its wrap lasts as
    // long as any other.
    modProg::WaitWithEvents(ms, TickCount, ProcessPendingEvents);
}

void PlayWave(const std::string& path, std::int16_t mode)
{
    if (mode == 0) {
        SdlAudio::PlayEffect(path, -1, false);
    } else if (mode > 0) {
        SdlAudio::PlayEffect(path, 0, false);
    } else {
        // Synchronous. Where the file cannot be played there is no system
        // default sound to fall back on here: it stays silent.
        SdlAudio::PlayEffect(path, 0, true);
    }
}

void PlayMidi(const std::string& path)
{
    PlayTune(RouteMusicCommand, path);
}

void BGM_Check_Timer()
{
    RestartTuneIfStopped(RouteMusicCommand);
}

std::string AppDir()
{
    // /proc/self/exe names the executable itself, whatever symlink it was
    // started through.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return "./";
    }
    return Testing::FolderOf(exe.string());
}

void PrepareMusic() { SdlAudio::PrepareMusic(); }

void Shutdown()
{
    RealMusic().CloseAll();
    SdlAudio::Close();
}

namespace Testing {

void SetTickSource(TickSource source) { g_tickSource = std::move(source); }

std::uint32_t RealTickCount()
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void SetCommandSink(CommandSink sink) { g_commandSink = std::move(sink); }

CommandResult SendMusicCommand(const std::string& command) { return RouteMusicCommand(command); }

void Reset()
{
    RealMusic().CloseAll();
    SdlAudio::AllowReopen();
    g_tickSource = nullptr;
    g_commandSink = nullptr;
}

std::string FolderOf(const std::string& executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string::npos) {
        return "./";
    }
    return executablePath.substr(0, slash + 1);
}

} // namespace Testing
} // namespace M_Function
