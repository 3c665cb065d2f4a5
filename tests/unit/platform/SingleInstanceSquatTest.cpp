// Another local user (nobody) plants a lock where the tool would otherwise fall back to: the
// shared temporary folder, or a folder of the tool's name that it owns. Neither stops a start.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SingleInstance.h"
#include "tests/support/OutputCapture.h"

namespace {

const QString kName = QStringLiteral("Nemriscope");
constexpr uid_t kNobody = 65534;

// Sets an environment variable, or removes it for an empty value, until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value.isEmpty() ? nullptr : value.toLocal8Bit().constData());
    }
    ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

class SingleInstanceSquatTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "acting as a second user needs root";
        }
        ASSERT_TRUE(shared_.isValid());
        // Like /tmp: everyone may create, only the owner may remove.
        ASSERT_EQ(::chmod(shared_.path().toLocal8Bit().constData(), 01777), 0);
    }

    void TearDown() override {
        if (squatter_ > 0) {
            ::kill(squatter_, SIGKILL);
        }
    }

    QString shared(const QString& name) const { return shared_.path() + QLatin1Char('/') + name; }

    // Runs `script` in sh as nobody; `$1` is the shared folder. True on exit status 0.
    static bool AsNobody(const std::string& script, const QString& folder) {
        const std::string command =
            "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
            " --clear-groups sh -c '" + script + "' sh '" + folder.toStdString() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // As nobody, starts a process that lives on, and writes a lock naming it at `lockPath`
    // (relative to the shared folder): to QLockFile, a lock held by a running instance.
    void squatLock(const QString& lockPath) {
        const std::string host = QSysInfo::machineHostName().toStdString();
        ASSERT_TRUE(
            AsNobody("sleep 300 </dev/null >/dev/null 2>&1 & echo $! >\"$1/squatter\"; "
                     "printf \"%s\\nsleep\\n" +
                         host + "\\n\" $! >\"$1/" + lockPath.toStdString() + "\"",
                     shared_.path()));
        QFile pidFile(shared(QStringLiteral("squatter")));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        squatter_ = pidFile.readAll().trimmed().toInt();
        ASSERT_GT(squatter_, 0);
        ASSERT_EQ(QFileInfo(shared(lockPath)).ownerId(), kNobody);
    }

    QTemporaryDir shared_;
    pid_t squatter_ = 0;
};

TEST_F(SingleInstanceSquatTest, ALockPlantedInTheSharedFolderStopsNothing) {
    // No runtime folder from the session; the one that would be made in the shared folder is
    // nobody's, as is the lock beside it.
    ASSERT_TRUE(AsNobody("mkdir -m 700 \"$1/runtime-root\"", shared_.path()));
    squatLock(kName + QStringLiteral(".lock"));
    const ScopedEnvironment tmp("TMPDIR", shared_.path());
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QString());
    const ScopedEnvironment cache("XDG_CACHE_HOME", shared(QStringLiteral("cache-of-root")));

    platform::SingleInstance first(kName);
    ASSERT_TRUE(first.TryBecomeFirst([] {}));
    const QString folder = QFileInfo(first.LockPath()).path();
    EXPECT_EQ(folder.toStdString(),
              (shared(QStringLiteral("cache-of-root/")) + kName).toStdString());
    struct stat info {};
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The guard itself still works.
    platform::SingleInstance second(kName);
    EXPECT_FALSE(second.TryBecomeFirst([] {}));
}

TEST_F(SingleInstanceSquatTest, WithoutAPrivateFolderTheStartGoesOnAndSaysSo) {
    // The runtime folder and the folder in the cache are nobody's, with a lock inside each.
    const QString cacheFolder = QStringLiteral("cache/") + kName;
    ASSERT_TRUE(AsNobody(
        "mkdir -m 700 \"$1/runtime\" && mkdir -p -m 777 \"$1/" + cacheFolder.toStdString() + "\"",
        shared_.path()));
    squatLock(QStringLiteral("runtime/") + kName + QStringLiteral(".lock"));
    ASSERT_TRUE(AsNobody("cp \"$1/runtime/" + kName.toStdString() + ".lock\" \"$1/" +
                             cacheFolder.toStdString() + "/\"",
                         shared_.path()));
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", shared(QStringLiteral("runtime")));
    const ScopedEnvironment cache("XDG_CACHE_HOME", shared(QStringLiteral("cache")));

    platform::SingleInstance instance(kName);
    EXPECT_EQ(instance.LockPath().toStdString(), "");
    OutputCapture output;
    EXPECT_TRUE(instance.TryBecomeFirst([] {}));
    EXPECT_NE(output.finish().find("starting without it"), std::string::npos);
    EXPECT_FALSE(instance.ActivatePreviousInstance(200));
}

TEST_F(SingleInstanceSquatTest, ARuntimeFolderOthersMayEnterIsNotUsed) {
    ASSERT_TRUE(QDir().mkdir(shared(QStringLiteral("open-runtime"))));
    ASSERT_EQ(::chmod(shared(QStringLiteral("open-runtime")).toLocal8Bit().constData(), 0755), 0);
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", shared(QStringLiteral("open-runtime")));
    const ScopedEnvironment cache("XDG_CACHE_HOME", shared(QStringLiteral("cache")));

    platform::SingleInstance instance(kName);
    EXPECT_EQ(instance.LockPath().toStdString(),
              (shared(QStringLiteral("cache/")) + kName + QLatin1Char('/') + kName +
               QStringLiteral(".lock"))
                  .toStdString());
    EXPECT_TRUE(instance.TryBecomeFirst([] {}));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
