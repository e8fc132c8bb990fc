// The client's command line: help and version on standard output with a zero
// exit, and any mistake as one line on standard error with a non-zero exit,
// before anything needs a display.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome velmora(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing here may need a display: without one the client would stop for that reason instead.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_BINARY_DIR "/bin/velmora"), arguments);
    if (!process.waitForFinished(20000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput)
{
    const Outcome help = velmora({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage: velmora [options]"_s)) << help.out.toStdString();
    for (const QString &option : {u"--param"_s, u"--set"_s, u"--version"_s})
        EXPECT_TRUE(help.out.contains(option)) << option.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    const Outcome version = velmora({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, u"velmora " VELMORA_TEST_VERSION "\n"_s);
}

TEST(CommandLine, AMistakeIsOneLineAndAFailingExit)
{
    const struct
    {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{u"--no-such-option"_s}, u"no-such-option"_s},
        {{u"--param"_s}, u"--param"_s},
        {{u"--param"_s, u"p"_s}, u"key=value"_s},
        {{u"--set"_s, u"label"_s}, u"name=value"_s},
        {{u"velmora:eventKey=a"_s, u"velmora:eventKey=b"_s}, u"more than one launch string"_s},
    };
    for (const auto &c : cases) {
        const Outcome run = velmora(c.arguments);
        const QString what = c.arguments.join(u' ');
        EXPECT_NE(run.exitCode, 0) << what.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << what.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << what.toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << what.toStdString() << ": " << run.err.toStdString();
    }
}

} // namespace
