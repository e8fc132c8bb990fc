// The main of every unit test: a Qt application object for the event loop, and
// a message handler that turns any warning from QML into a failure.

#include <QGuiApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;

void failOnQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    previousHandler(type, context, message);
    const bool fromQml = context.category && QByteArrayView(context.category).startsWith("qml");
    const bool looksLikeQml = message.contains(QLatin1String(".qml:"));
    if (type >= QtWarningMsg && (fromQml || looksLikeQml))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Without a display the tests draw offscreen with the software renderer;
    // what looks at video or effects runs under Xvfb instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(failOnQmlWarnings);
    return RUN_ALL_TESTS();
}
