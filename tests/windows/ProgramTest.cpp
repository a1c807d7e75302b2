// The real program, started as a player would start it (offscreen): one
// copy only, and the termination signal ends it at once with status 0.
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

QProcess* StartGame(QObject* owner)
{
    auto* game = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    game->setProcessEnvironment(env);
    game->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game->start(QStringLiteral(TREVANTA_EXE), {});
    return game;
}

// The running game answers on its abstract socket.
bool GameIsUp()
{
    QLocalSocket probe;
    probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(QStringLiteral("trevanta-game-%1").arg(::getuid()));
    return probe.waitForConnected(200);
}

// Only ever the game itself: a process id of 0 would signal our own group.
void Terminate(QProcess* game)
{
    const qint64 pid = game->processId();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace

TEST(Program, ASecondCopyEndsAtOnceAndTheFirstEndsOnSigterm)
{
    QObject owner;
    QProcess* first = StartGame(&owner);
    ASSERT_TRUE(first->waitForStarted(5000));
    bool up = false;
    for (int i = 0; i < 100 && !(up = GameIsUp()); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(up);

    QProcess* second = StartGame(&owner);
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // The first copy is in its splash or its title wait; the signal ends it cleanly.
    Terminate(first);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(GameIsUp());
}

TEST(Program, OfTwoCopiesStartedTogetherExactlyOneStays)
{
    QObject owner;
    QProcess* a = StartGame(&owner);
    QProcess* b = StartGame(&owner);
    ASSERT_TRUE(a->waitForStarted(5000));
    ASSERT_TRUE(b->waitForStarted(5000));
    // One of them ends by itself at once; the other keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; }, 10000));
    QProcess* ended = a->state() == QProcess::NotRunning ? a : b;
    QProcess* running = ended == a ? b : a;
    EXPECT_EQ(ended->exitCode(), 0);
    QTest::qWait(300);
    EXPECT_EQ(running->state(), QProcess::Running);
    Terminate(running);
    ASSERT_TRUE(running->waitForFinished(10000));
    EXPECT_EQ(running->exitCode(), 0);
}
