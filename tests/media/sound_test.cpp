// The real sound path, through SDL's "disk" driver: what would reach the
// speakers is written to a file in real time, so every test here renders for
// a few hundred milliseconds only.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "M_Function.h"
#include "M_FunctionTesting.h"
#include "TestSounds.h"

namespace {

namespace Testing = M_Function::Testing;

constexpr int kFramesPerMs = 44; // 44100 Hz, stereo, 16 bit

std::string Mode()
{
    const M_Function::CommandResult status = Testing::SendMusicCommand("status midifile mode");
    return status.code == M_Function::kNoSuchDevice ? "closed" : status.reply;
}

class DiskAudio : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The callers' paths: folder ending in "/", then "data/", then a
        // piece that may start with another "/".
        data_ = dir_.path().toStdString() + "/data/";
        std::filesystem::create_directories(data_);
        output_ = dir_.path().toStdString() + "/rendered.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        Testing::Reset();
    }

    void TearDown() override
    {
        Testing::Reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Closes the device, so that the file is complete, and reads it back as
    // one sample per channel.
    std::vector<std::int16_t> Rendered()
    {
        M_Function::Shutdown();
        std::ifstream file(output_, std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t sample = 0;
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            samples.push_back(sample);
        }
        return samples;
    }

    // Loudest sample between two times from the opening of the device.
    static int Peak(const std::vector<std::int16_t>& samples, int fromMs, int toMs)
    {
        const auto from = std::min(samples.size(), static_cast<std::size_t>(fromMs * kFramesPerMs * 2));
        const auto to = std::min(samples.size(), static_cast<std::size_t>(toMs * kFramesPerMs * 2));
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        return peak;
    }

    static int Milliseconds(const std::vector<std::int16_t>& samples)
    {
        return static_cast<int>(samples.size() / 2 / kFramesPerMs);
    }

    QTemporaryDir dir_{QDir::tempPath() + "/trevanta media テスト-XXXXXX"};
    std::string data_;
    std::string output_;
};

// Odd but playable files sound like any other.
struct PlayableCase {
    std::uint32_t missingWaveBytes;   // the data chunk claims this much more than is there
    bool runningStatusAfterMeta;      // in the tune
};

class PlayableFiles : public DiskAudio, public testing::WithParamInterface<PlayableCase> {};

TEST_P(PlayableFiles, EffectSounds)
{
    media_test::WriteToneWav(data_ + "pi003.wav", 200, GetParam().missingWaveBytes);
    M_Function::PlayWave(data_ + "/pi003.wav", 1);
    M_Function::Wait(300);
    const std::vector<std::int16_t> samples = Rendered();
    EXPECT_GT(Peak(samples, 0, 300), 2000);
}

TEST_P(PlayableFiles, TuneSoundsAndIsReportedPlaying)
{
    media_test::WriteOneNoteMidi(data_ + "bgm.mid", 400, GetParam().runningStatusAfterMeta);
    M_Function::PlayMidi(data_ + "/bgm.mid");
    EXPECT_EQ(Mode(), "playing");
    M_Function::Wait(300);
    // The device opens before the synthesiser has read its soundfont, which
    // on a busy machine can take longer than the wait: the whole render counts.
    const std::vector<std::int16_t> samples = Rendered();
    EXPECT_GT(Peak(samples, 0, Milliseconds(samples) + 1), 500);
}

// The synthesiser built ahead, still being built when the first tune opens
// the device, takes the tune over just the same.
TEST_F(DiskAudio, TuneSoundsWithTheSynthesiserBuiltAhead)
{
    media_test::WriteOneNoteMidi(data_ + "bgm.mid", 400);
    M_Function::PrepareMusic();
    M_Function::PrepareMusic();
    M_Function::PlayMidi(data_ + "/bgm.mid");
    EXPECT_EQ(Mode(), "playing");
    M_Function::Wait(300);
    const std::vector<std::int16_t> samples = Rendered();
    EXPECT_GT(Peak(samples, 0, Milliseconds(samples) + 1), 500);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayableFiles,
                         testing::Values(PlayableCase{0, false}, PlayableCase{6, true}));

// At its end the tune reports stopped; the next timer tick plays it again.
TEST_F(DiskAudio, TimerRestartsTheTuneAfterItsEnd)
{
    media_test::WriteOneNoteMidi(data_ + "bgm.mid", 100);
    M_Function::PlayMidi(data_ + "/bgm.mid");
    for (int i = 0; i < 60 && Mode() == "playing"; ++i) {
        M_Function::Wait(50);
    }
    ASSERT_EQ(Mode(), "stopped");
    M_Function::BGM_Check_Timer();
    EXPECT_EQ(Mode(), "playing");
    M_Function::PlayMidi("");
    EXPECT_EQ(Mode(), "closed");
}

// A looping effect goes on past its own length until another call replaces
// it; a replacement that cannot be played leaves silence, not the old sound.
TEST_F(DiskAudio, LoopingEffectRunsUntilReplaced)
{
    media_test::WriteToneWav(data_ + "tone.wav", 100);
    M_Function::PlayWave(data_ + "tone.wav", 0);
    M_Function::Wait(350);
    M_Function::PlayWave(data_ + "missing.wav", 1);
    M_Function::Wait(250);
    const std::vector<std::int16_t> samples = Rendered();
    const int length = Milliseconds(samples);
    ASSERT_GT(length, 400);
    EXPECT_GT(Peak(samples, 150, 300), 2000);
    EXPECT_EQ(Peak(samples, length - 50, length), 0);
}

TEST_F(DiskAudio, SynchronousEffectReturnsWhenItHasPlayed)
{
    media_test::WriteToneWav(data_ + "tone.wav", 200);
    const auto start = std::chrono::steady_clock::now();
    M_Function::PlayWave(data_ + "tone.wav", -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(DiskAudio, UnplayableFilesStaySilentAndQuiet)
{
    media_test::WriteGarbage(data_ + "garbage.wav", 4000);
    media_test::WriteGarbage(data_ + "garbage.mid", 4000);
    std::ofstream(data_ + "empty.mid").close();
    // A header that promises 2.4 GB of samples after a few real bytes.
    std::ofstream(data_ + "huge.wav", std::ios::binary)
        << std::string("RIFF\xb4\x01\x00\x00" "WAVE" "fmt \x10\x00\x00\x00\x01\x00\x02\x00\x40\x1f\x00\x00"
                       "\x80\x3e\x00\x00\x02\x00\x08\x00" "data\x92\x92\x92\x92\x92\x90\x01\x00",
                       48);
    const std::vector<std::string> files{data_ + "missing.wav", data_ + "garbage.wav", data_ + "huge.wav",
                                         data_ + "garbage.mid", data_ + "missing.mid", data_ + "empty.mid",
                                         data_, ""};

    testing::internal::CaptureStderr();
    for (const std::string& file : files) {
        for (const std::int16_t mode : {std::int16_t{1}, std::int16_t{0}, std::int16_t{-1}}) {
            M_Function::PlayWave(file, mode);
        }
        M_Function::PlayMidi(file);
        EXPECT_EQ(Mode(), "closed") << file;
        M_Function::BGM_Check_Timer();
    }
    M_Function::Wait(200);
    const std::vector<std::int16_t> samples = Rendered();
    M_Function::Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_GT(samples.size(), 0u);
    EXPECT_EQ(Peak(samples, 0, Milliseconds(samples) + 1), 0);
}

TEST(NoAudio, ShutdownIsSafeBeforeUseAndTwice)
{
    Testing::Reset();
    M_Function::Shutdown();
    M_Function::Shutdown();
    M_Function::PlayMidi("");
    EXPECT_EQ(Mode(), "closed");
    Testing::Reset();
}

// Ending the program while the soundfont is still being read, or asking for
// it after the end, leaves nothing running and nothing printed.
TEST(NoAudio, ShutdownIsSafeWhileTheTuneIsPrepared)
{
    Testing::Reset();
    testing::internal::CaptureStderr();
    M_Function::PrepareMusic();
    M_Function::Shutdown();
    M_Function::PrepareMusic();
    M_Function::Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Mode(), "closed");
    Testing::Reset();
}

// ---- As the player meets it: a separate program, nothing on its console --

struct ProbeCase {
    const char* driver;
    bool goodFiles;
};

class ProbeRun : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeRun, PrintsNothingAndEndsNormally)
{
    QTemporaryDir dir(QDir::tempPath() + "/trevanta probe-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    if (GetParam().goodFiles) {
        media_test::WriteToneWav(folder + "pi003.wav", 100);
        media_test::WriteOneNoteMidi(folder + "bgm.mid", 200);
    } else {
        media_test::WriteGarbage(folder + "bgm.mid", 1000);
    }

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", GetParam().driver);
    environment.insert("SDL_DISKAUDIOFILE", QString::fromStdString(folder + "out.raw"));
    probe.setProcessEnvironment(environment);
    probe.start(MEDIA_PROBE, {"play", QString::fromStdString(folder + "/pi003.wav"),
                              QString::fromStdString(folder + "/bgm.mid")});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(probe.readAllStandardError().toStdString(), "");
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, ProbeRun,
                         testing::Values(ProbeCase{"alsa", true}, ProbeCase{"no-such-driver", true},
                                         ProbeCase{"disk", false}));

} // namespace
