// The command line: which arguments start the program, answer or are refused (in-process), and
// what the built program prints and returns for them (run as a real process).
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "core/VersionInfo.h"

namespace {

using cli::Request;

// One row of the table below: the arguments a user would type after the program's name, the
// request Parse must return for them, and the exact error text, which stays empty whenever the
// arguments are accepted.
struct ParseCase {
    std::vector<const char*> arguments;
    Request request;
    std::string error;
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheArguments) {
    // argv[0] is the program's name, as main receives it, so each case lists only what follows it
    // and Parse is handed argc and argv in the shape the real program passes them.
    std::vector<const char*> argv{"vantriel-discovery"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const cli::Parsed parsed = cli::Parse(static_cast<int>(argv.size()), argv.data());
    // Both the request and the error are compared, so a case fails if Parse gives the right
    // verdict with a different message, or the right message with a different verdict.
    EXPECT_EQ(parsed.request, GetParam().request);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// Some cases hinge on their order. In "-name --help", "--help" is taken as the value of -name, so
// the result is Run. In "--help -x", the unknown option refuses the whole line although help came
// first. "-style=Fusion" is accepted but "-platform=offscreen" is refused, and a flag such as
// -reverse takes no "=" value. For --timeout, 0.1 is accepted while 0.09, 60.5, "nan" and "3s" are
// refused. --interface may repeat. --timeout, --format and --interface alone, without --discover,
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseTest,
    testing::Values(
        ParseCase{{}, Request::Run, ""},
        // Qt's options, with one dash or two, their values in the next argument or after "="
        // where Qt takes them so.
        ParseCase{{"-platform", "offscreen", "--style", "Fusion", "-reverse"}, Request::Run, ""},
        ParseCase{
            {"-style=Fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1234"}, Request::Run, ""},
        ParseCase{{"-display", ":1", "-name", "--help"}, Request::Run, ""},
        ParseCase{{"--help"}, Request::Help, ""}, ParseCase{{"-h", "--version"}, Request::Help, ""},
        ParseCase{{"-platform", "offscreen", "--version"}, Request::Version, ""},
        ParseCase{{"--bogus"}, Request::Invalid, "unknown option '--bogus'"},
        ParseCase{{"--help", "-x"}, Request::Invalid, "unknown option '-x'"},
        ParseCase{
            {"-platform=offscreen"}, Request::Invalid, "unknown option '-platform=offscreen'"},
        ParseCase{{"-reverse=1"}, Request::Invalid, "unknown option '-reverse=1'"},
        ParseCase{{"-qmljsdebugger"}, Request::Invalid, "option '-qmljsdebugger' needs a value"},
        ParseCase{{"-reverse", "-style"}, Request::Invalid, "option '-style' needs a value"},
        ParseCase{{"hosts.txt"}, Request::Invalid, "unexpected argument 'hosts.txt'"},
        ParseCase{{"-"}, Request::Invalid, "unexpected argument '-'"},
        ParseCase{{"--discover"}, Request::Discover, ""},
        ParseCase{{"--format", "json", "--discover", "--timeout", "0.1"}, Request::Discover, ""},
        ParseCase{{"--discover", "--help"}, Request::Help, ""},
        ParseCase{
            {"--discover", "--interface", "eth0", "--interface", "wlan0"}, Request::Discover, ""},
        ParseCase{{"--timeout", "5"},
                  Request::Invalid,
                  "--timeout, --format and --interface go with --discover"},
        ParseCase{{"--interface", "eth0"},
                  Request::Invalid,
                  "--timeout, --format and --interface go with --discover"},
        ParseCase{
            {"--discover", "--interface"}, Request::Invalid, "option '--interface' needs a value"},
        ParseCase{
            {"--discover", "--timeout"}, Request::Invalid, "option '--timeout' needs a value"},
        ParseCase{{"--discover", "--timeout", "0.09"},
                  Request::Invalid,
                  "--timeout takes seconds from 0.1 to 60, not '0.09'"},
        ParseCase{{"--discover", "--timeout", "60.5"},
                  Request::Invalid,
                  "--timeout takes seconds from 0.1 to 60, not '60.5'"},
        ParseCase{{"--discover", "--timeout", "nan"},
                  Request::Invalid,
                  "--timeout takes seconds from 0.1 to 60, not 'nan'"},
        ParseCase{{"--discover", "--timeout", "3s"},
                  Request::Invalid,
                  "--timeout takes seconds from 0.1 to 60, not '3s'"},
        ParseCase{{"--discover", "--format", "xml"},
                  Request::Invalid,
                  "--format takes table, csv or json, not 'xml'"}));

// The seconds given to --timeout come back as a duration: "0.25" becomes 250 ms. Without --timeout
// the duration is 3000 ms.
TEST(DiscoveryOptionsTest, TimeoutAndFormatAreRead) {
    const char* argv[] = {"vantriel-discovery", "--discover", "--timeout", "0.25",
                          "--format",           "csv"};
    // The count 6 must match the six entries of argv; the defaults case below passes 2 for its
    // two.
    const cli::Parsed parsed = cli::Parse(6, argv);
    EXPECT_EQ(parsed.discovery.timeout, std::chrono::milliseconds(250));
    EXPECT_EQ(parsed.discovery.format, cli::ListFormat::Csv);
    const char* defaults[] = {"vantriel-discovery", "--discover"};
    EXPECT_EQ(cli::Parse(2, defaults).discovery.timeout, std::chrono::milliseconds(3000));
}

// status is the exit code, or -1 when the process did not end by exiting (crashed or killed), so a
// crash cannot pass for a code the test expects.
struct Outcome {
    int status;
    QString out;
    QString err;
};

// The built program with `arguments`, where opening a window would fail (X11 without a
// display) and the single-instance lock would land in a fresh runtime folder.
class ProgramTest : public testing::Test {
protected:
    // With DISPLAY and WAYLAND_DISPLAY removed and the platform forced to xcb, any attempt to open
    // a window fails. XDG_RUNTIME_DIR points at runtime_, so whatever the program leaves there
    // shows up in RuntimeFiles.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        return environment;
    }

    // Runs the program to its end and waits up to 10 s. On a time-out the EXPECT fails and the
    // outcome holds whatever output had arrived by then.
    Outcome Start(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(VANTRIEL_DISCOVERY, arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        // exitCode is read only for a normal exit, since it carries no exit code after a crash.
        return Outcome{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                       QString::fromLocal8Bit(process.readAllStandardOutput()),
                       QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // Every entry of the runtime folder except "." and "..". System is included so that sockets
    // and FIFOs are listed too. An empty list means the program left nothing there, such as its
    // lock.
    QStringList RuntimeFiles() const {
        return QDir(runtime_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    // A fresh temporary folder for each test, removed with the fixture, so a lock from one test
    // never shows in another.
    QTemporaryDir runtime_;
};

// Both spellings must exit 0 with the usage text on standard output and nothing on standard error.
// The final check finds no lock, so help is answered without the program taking one.
TEST_F(ProgramTest, HelpAnswersOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome run = Start({option});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: vantriel-discovery [OPTION]...\n"));
        EXPECT_TRUE(run.out.contains("--version"));
        EXPECT_TRUE(run.out.contains("-platform NAME"));
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(RuntimeFiles(), QStringList());
}

TEST_F(ProgramTest, VersionPrintsTheAboutBoxLines) {
    const std::optional<core::VersionInfo> info = core::OwnVersionInfo();
    // ASSERT rather than EXPECT, because *info is dereferenced just below.
    ASSERT_TRUE(info.has_value());
    const QString expected = "Tolvarin Vantriel Discovery\n" +
                             QString::fromStdString(core::AboutVersionLine(*info)) + '\n' +
                             QString::fromStdString(info->legalCopyright.value_or("")) + '\n';
    for (const QStringList& arguments :
         {QStringList{"--version"}, QStringList{"-platform", "offscreen", "--version"}}) {
        const Outcome run = Start(arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(RuntimeFiles(), QStringList());
}

// Each refusal exits with kUsageError and writes exactly one line, the program's name, the message
// and a pointer to --help, to standard error, and nothing to standard output. "--help
// --frobnicate" shows the refusal wins over help.
TEST_F(ProgramTest, WrongArgumentsAreRefusedOnOneLine) {
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--help", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-style"}, "option '-style' needs a value"},
        {{"appliances.txt"}, "unexpected argument 'appliances.txt'"},
    };
    for (const auto& wrong : cases) {
        const Outcome run = Start(wrong.arguments);
        EXPECT_EQ(run.status, cli::kUsageError);
        EXPECT_EQ(run.err,
                  "vantriel-discovery: " + wrong.message + " (try 'vantriel-discovery --help')\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(RuntimeFiles(), QStringList());
}

// Qt's options reach Qt: -platform overrides the environment's X11, which has no display here,
// so the program comes up (it takes the single-instance lock) only if Qt took the option. It
// runs in a network namespace of its own, where its broadcast goes nowhere.
TEST_F(ProgramTest, QtOptionsReachQt) {
    // A QProcess of its own rather than Start, because the program is expected to keep running
    // rather than finish.
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start("unshare", {"-n", VANTRIEL_DISCOVERY, "-platform", "offscreen", "-style",
                              "Fusion", "-reverse"});
    ASSERT_TRUE(process.waitForStarted());
    bool locked = false;
    // Polls for up to 100 rounds of 100 ms, about 10 s. The loop stops early once the lock appears
    // or the process ends. waitForFinished serves as a pause that returns at once if the program
    // exits.
    for (int tries = 0; tries < 100 && !locked && process.state() == QProcess::Running; ++tries) {
        process.waitForFinished(100);
        locked = RuntimeFiles().contains("Nemriscope.lock");
    }
    // On failure, the program's standard error is printed to show why it did not come up.
    EXPECT_TRUE(locked) << process.readAllStandardError().toStdString();
    // The program would run on, so it is killed and waited for before the test ends and runtime_
    // is removed.
    process.kill();
    process.waitForFinished();
}

}  // namespace
