// The single-instance lock and its activation channel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <future>

#include "platform/DebugOutput.h"
#include "platform/SingleInstance.h"

namespace {

// Joins the process id with a counter, so each call gives a name that no earlier call in this
// process gave. Lock files and channels therefore do not collide between tests, or between test
// processes that run at the same time.
QString UniqueName() {
    static int counter = 0;
    return QStringLiteral("NemriscopeTest-%1-%2").arg(::getpid()).arg(++counter);
}

// The second start blocks while it waits for the answer, so it runs on its own thread while
// this one serves the first instance's socket.
bool ActivateFromAnotherThread(const QString& name) {
    auto second = std::async(std::launch::async, [name] {
        return platform::SingleInstance(name).ActivatePreviousInstance(2000);
    });
    // Waiting 1 ms at a time lets this thread keep handling events, including the first instance's
    // incoming connection. A blocking get() here would leave the second start's request
    // unanswered.
    while (second.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return second.get();
}

TEST(SingleInstanceTest, ASecondStartAsksTheFirstToComeForward) {
    const QString name = UniqueName();
    platform::SingleInstance first(name);
    int activations = 0;
    // The callback counts how often the first instance is asked to come forward, and the test
    // later expects exactly one request.
    ASSERT_TRUE(first.TryBecomeFirst([&activations] { ++activations; }));

    platform::SingleInstance second(name);
    EXPECT_FALSE(second.TryBecomeFirst([] {}));
    EXPECT_TRUE(ActivateFromAnotherThread(name));
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceTest, WithoutAnAnsweringFirstInstanceActivationFails) {
    // No instance holds this fresh name, so the request is expected to give up within 200 ms and
    // report failure.
    EXPECT_FALSE(platform::SingleInstance(UniqueName()).ActivatePreviousInstance(200));
}

TEST(SingleInstanceTest, ALockLeftByADeadProcessIsTakenOver) {
    const QString name = UniqueName();
    platform::SingleInstance probe(name);
    {
        QFile stale(probe.LockPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // pid, application name, host name: a process that cannot exist.
        stale.write("2147483646\nvantriel-discovery\n" + QSysInfo::machineHostName().toUtf8() +
                    "\n");
    }
    // The lock is expected to be taken over despite the leftover file. The instance that takes it
    // then answers activation requests like any first instance.
    EXPECT_TRUE(probe.TryBecomeFirst([] {}));
    EXPECT_TRUE(ActivateFromAnotherThread(name));
}

TEST(SingleInstanceTest, TheLockIsFreeAgainAfterTheFirstInstanceEnds) {
    const QString name = UniqueName();
    {
        platform::SingleInstance first(name);
        // The inner scope ends before `next` is made, so `first` is destroyed there and is
        // expected to release the lock.
        ASSERT_TRUE(first.TryBecomeFirst([] {}));
    }
    platform::SingleInstance next(name);
    EXPECT_TRUE(next.TryBecomeFirst([] {}));
}

}  // namespace

TEST(DebugOutputTest, ControlBytesFromTheNetworkReachTheTerminalEscaped) {
    // Printable text, including spaces and dashes, is expected back unchanged.
    EXPECT_EQ(platform::TerminalSafe("02-1A-2B-3C-4D-5E A9F3 OK"), "02-1A-2B-3C-4D-5E A9F3 OK");
    // ESC, BEL, CR, LF, DEL and the byte 0x9B each become a `\xNN` escape with upper-case hex
    // digits, while the byte 0xE9 is kept as it is.
    EXPECT_EQ(platform::TerminalSafe(std::string("M \x1b]2;x\x07\r\n\x7f\x9b \xe9 FAIL")),
              "M \\x1B]2;x\\x07\\x0D\\x0A\\x7F\\x9B \xe9 FAIL");
}
