// Whole matches on a data folder that has been tampered with: files missing,
// empty, cut short, full of noise, replaced by a folder, unreadable or a
// symlink loop, one at a time and all at once, and no data folder at all.
// The game must play on with blank pictures and silence, and print nothing.
// Also: an install folder named with spaces and Japanese loads every file.
#include "MatchDriver.h"
#include "M_Function.h"
#include "M_FunctionTesting.h"

#include <QTemporaryDir>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPictures = {"lisia.jpg", "zolta.jpg", "tokimaru.jpg", "player.jpg"};
const std::vector<std::string> kEffects = {"pi003.wav", "pi004.wav"};
const std::string kTune = "bgm.mid";

std::vector<std::string> AllFiles()
{
    std::vector<std::string> all = kPictures;
    all.insert(all.end(), kEffects.begin(), kEffects.end());
    all.push_back(kTune);
    return all;
}

enum class Damage { Missing, Empty, Truncated, Noise, Folder, Unreadable, SymlinkLoop, Fifo };

const std::map<Damage, std::string> kDamageNames = {
    {Damage::Missing, "Missing"},   {Damage::Empty, "Empty"},           {Damage::Truncated, "Truncated"},
    {Damage::Noise, "RandomBytes"}, {Damage::Folder, "FolderInItsPlace"}, {Damage::Unreadable, "Unreadable"},
    {Damage::SymlinkLoop, "SymlinkLoop"}, {Damage::Fifo, "NamedPipeInItsPlace"},
};

struct Case {
    std::string name;
    std::map<std::string, Damage> damaged; // file name -> what was done to it
    bool noDataFolder = false;
};

std::string Identifier(const std::string& file)
{
    std::string id;
    for (char c : file)
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const auto& file : AllFiles())
        for (const auto& [damage, name] : kDamageNames)
            cases.push_back({Identifier(file) + "_" + name, {{file, damage}}});
    for (const auto& [damage, name] : kDamageNames) {
        Case all{"AllSeven_" + name, {}};
        for (const auto& file : AllFiles())
            all.damaged[file] = damage;
        cases.push_back(all);
    }
    // Each file broken in a different way.
    Case mixed{"EachFileBrokenDifferently", {}};
    auto damage = kDamageNames.begin();
    for (const auto& file : AllFiles())
        mixed.damaged[file] = (damage++)->first;
    cases.push_back(mixed);
    cases.push_back({"NoDataFolder", {}, true});
    return cases;
}

void Spoil(const fs::path& file, Damage damage)
{
    const std::uintmax_t size = fs::file_size(file);
    switch (damage) {
    case Damage::Missing:
        fs::remove(file);
        break;
    case Damage::Empty:
        fs::resize_file(file, 0);
        break;
    case Damage::Truncated:
        fs::resize_file(file, size / 2);
        break;
    case Damage::Noise: {
        std::mt19937 noise(static_cast<unsigned>(size));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i)
            out.put(static_cast<char>(noise() & 0xff));
        break;
    }
    case Damage::Folder:
        fs::remove(file);
        fs::create_directory(file);
        fs::create_directory(file / "inner");
        break;
    case Damage::Unreadable:
        fs::permissions(file, fs::perms::none);
        break;
    case Damage::SymlinkLoop:
        fs::remove(file);
        fs::create_symlink(file.filename(), file);
        break;
    case Damage::Fifo:
        // Opening it for reading waits for a writer that never comes.
        fs::remove(file);
        ::mkfifo(file.c_str(), 0644);
        break;
    }
}

// Root reads through any permission bits. For the unreadable rows the test
// gives up that override for its own thread (the window thread, which does
// all the game's reading) while the match runs, so a chmod 000 file is as
// unreadable to it as to any player.
bool SetReadOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (on)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool CanOpen(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Everything the program writes to stdout and stderr while it lives.
class OutputCapture {
public:
    explicit OutputCapture(const fs::path& file) : file_(file)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        const int sink = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(sink, STDOUT_FILENO);
        ::dup2(sink, STDERR_FILENO);
        ::close(sink);
    }
    ~OutputCapture() { Stop(); }

    int RealStderr() const { return savedErr_; }

    std::string Stop()
    {
        if (savedOut_ >= 0) {
            std::fflush(stdout);
            std::fflush(stderr);
            ::dup2(savedOut_, STDOUT_FILENO);
            ::dup2(savedErr_, STDERR_FILENO);
            ::close(savedOut_);
            ::close(savedErr_);
            savedOut_ = savedErr_ = -1;
        }
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path file_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

// What the player saw and heard during a match.
struct Observed {
    std::map<int, bool> seatPicture;           // table seat -> a picture was shown
    std::map<QString, bool> talkPicture;       // speaker -> a picture was shown
    bool effectSounded = false;
    bool musicSounded = false;
    bool matchOver = false;
    int rounds = 0;
};

// The tune as the game's own music timer sees it.
bool TunePlaying()
{
    return M_Function::Testing::SendMusicCommand("status midifile mode").reply == "playing";
}

Observed PlayOneMatch(const std::string& dataFolder, int complaintFd)
{
    Observed seen;
    HangWatch watch(45000, complaintFd);
    FastClock fast(1000);
    Game game(4242);
    game.SetDataFolders(dataFolder);
    game.InitTables();
    ScriptedPlayer player(game);
    player.complaintFd = complaintFd;
    player.onLook = [&](Showing showing, QWidget* window) {
        seen.effectSounded |= Mix_Playing(0) != 0;
        seen.musicSounded |= TunePlaying();
        if (showing == Showing::Table && seen.seatPicture.empty()) {
            auto* table = static_cast<frmMain*>(window);
            for (int seat = 0; seat < 4; ++seat)
                seen.seatPicture[seat] = !table->picPlayer[seat]->Picture().isNull();
        } else if (showing == Showing::Talk) {
            auto* talk = static_cast<frmTalkMsg*>(window);
            seen.talkPicture[talk->picPlayer->accessibleName()] = !talk->picPlayer->Picture().isNull();
        }
        return true;
    };
    game.ShowTitle();
    game.PlayMatch();
    const auto& g = game.State();
    seen.matchOver = g.Point[0] >= 7 || g.Point[1] >= 7;
    seen.rounds = player.messages / 3;
    return seen;
}

// Straight to the sound device: does this file sound when the game plays it?
bool EffectSounds(const std::string& path)
{
    M_Function::PlayWave(path, 1);
    const bool sounding = Mix_Playing(0) != 0;
    Mix_HaltChannel(-1);
    return sounding;
}

bool TuneSounds(const std::string& path)
{
    M_Function::PlayMidi(path);
    const bool sounding = TunePlaying();
    M_Function::PlayMidi("");
    return sounding;
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class HostileData : public ::testing::TestWithParam<Case> {};

TEST_P(HostileData, AWholeMatchPlaysSilentlyWithBlankPictures)
{
    const Case& c = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path install = temp.path().toStdString();
    const fs::path data = install / "data";
    if (!c.noDataFolder) {
        fs::copy(M_Function::AppDir() + "data", data);
        for (const auto& [file, damage] : c.damaged)
            Spoil(data / file, damage);
    }
    const std::string folder = data.string() + "/";

    bool overrideDropped = false;
    for (const auto& [file, damage] : c.damaged) {
        if (damage != Damage::Unreadable || !CanOpen(data / file))
            continue;
        overrideDropped = SetReadOverride(false);
        if (CanOpen(data / file)) {
            SetReadOverride(true);
            GTEST_SKIP() << "this user reads " << file << " through chmod 000, and cannot give that up";
        }
    }

    OutputCapture capture(install / "output.txt");
    const Observed seen = PlayOneMatch(folder, capture.RealStderr());
    // The damaged files stay silent when played on their own; the sound
    // device itself works, as the intact ones show.
    std::map<std::string, bool> sounds;
    for (const auto& file : kEffects)
        sounds[file] = EffectSounds(folder + file);
    sounds[kTune] = TuneSounds(folder + kTune);
    if (overrideDropped)
        SetReadOverride(true);
    const std::string printed = capture.Stop();

    EXPECT_TRUE(seen.matchOver);
    EXPECT_GE(seen.rounds, 1);
    EXPECT_EQ(printed, "") << "the game printed while playing";

    auto intact = [&](const std::string& file) { return !c.noDataFolder && !c.damaged.count(file); };
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(seen.seatPicture.at(seat), intact(kPictures[seat])) << "table picture of seat " << seat;
    const std::map<QString, std::string> speakers = {
        {QStringLiteral("リシア"), "lisia.jpg"}, {QStringLiteral("ゾルタ"), "zolta.jpg"}, {QStringLiteral("トキマル"), "tokimaru.jpg"}};
    EXPECT_FALSE(seen.talkPicture.empty());
    for (const auto& [speaker, shown] : seen.talkPicture) {
        ASSERT_TRUE(speakers.count(speaker)) << speaker.toStdString();
        EXPECT_EQ(shown, intact(speakers.at(speaker))) << "talk picture of " << speaker.toStdString();
    }
    for (const auto& [file, sounded] : sounds)
        EXPECT_EQ(sounded, intact(file)) << file;
    EXPECT_EQ(seen.effectSounded, intact(kEffects[0]) || intact(kEffects[1]));
    EXPECT_EQ(seen.musicSounded, intact(kTune));
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryWay, HostileData, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

// Spaces and Japanese in the install folder's path: every picture shows and
// every sound reaches the device, which here writes what it plays to a file.
TEST(InstallFolder, ANameWithSpacesAndJapaneseLoadsEveryFile)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path install = fs::path(temp.path().toStdString()) / "ゲーム フォルダ" / "トレヴァンタ！ 1.00";
    fs::create_directories(install);
    fs::copy(M_Function::AppDir() + "data", install / "data");
    const std::string folder = (install / "data").string() + "/";
    // The device opens on the game's first sound, here into a file.
    const fs::path played = fs::path(temp.path().toStdString()) / "played.raw";
    M_Function::Testing::Reset();
    const QByteArray driverBefore = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(played.string()));

    OutputCapture capture(fs::path(temp.path().toStdString()) / "output.txt");
    const Observed seen = PlayOneMatch(folder, capture.RealStderr());
    const bool effects = EffectSounds(folder + kEffects[0]) && EffectSounds(folder + kEffects[1]);
    const bool tune = TuneSounds(folder + kTune);
    M_Function::Shutdown();
    const std::string printed = capture.Stop();
    M_Function::Testing::Reset();
    qputenv("SDL_AUDIODRIVER", driverBefore);
    qunsetenv("SDL_DISKAUDIOFILE");

    EXPECT_TRUE(seen.matchOver);
    EXPECT_EQ(printed, "");
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_TRUE(seen.seatPicture.at(seat)) << "seat " << seat;
    EXPECT_EQ(seen.talkPicture.size(), 3u);
    for (const auto& [speaker, shown] : seen.talkPicture)
        EXPECT_TRUE(shown) << speaker.toStdString();
    EXPECT_TRUE(seen.effectSounded);
    EXPECT_TRUE(seen.musicSounded);
    EXPECT_TRUE(effects);
    EXPECT_TRUE(tune);

    // What the device was given is not all silence.
    std::ifstream in(played, std::ios::binary);
    const std::string samples((std::istreambuf_iterator<char>(in)), {});
    EXPECT_FALSE(samples.empty());
    EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "the device was given only silence";
}

} // namespace
