// Adding one chat line and drawing the panel, with a long history behind it
// against a short one: prints the mean milliseconds per line for each.

#include "controls/Fonts.h"
#include "features/chat/PL_TextChat.h"
#include "session/PL_ModelLocator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ChatPlugin)

using namespace Qt::StringLiterals;

namespace {

amf::Value line(int i)
{
    return amf::Value::object(
        {{u"username"_s, amf::Value(u"Participant %1"_s.arg(i % 17))},
         {u"to"_s, amf::Value(u"Everyone"_s)},
         {u"message"_s, amf::Value(u"line %1: see www.example.com/page?id=%1&x=y <b>ok</b>"_s.arg(i))}});
}

// Mean milliseconds to add a line and draw the panel, after `history` lines.
double measure(int history, int samples)
{
    chat::PL_TextChat panel;
    for (int i = 0; i < history; ++i)
        panel.message(line(i), amf::Value(1));
    QQuickView view;
    view.engine()->addImportPath(u"qrc:/"_s);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{u"host"_s, QVariant::fromValue(&panel)}});
    view.setSource(QUrl(u"qrc:/Velmora/Chat/ChatSkin.qml"_s));
    view.resize(400, 800);
    view.show();
    for (int i = 0; i < 5; ++i) { // settle: first frames build the scene
        QCoreApplication::processEvents();
        view.grabWindow();
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < samples; ++i) {
        panel.message(line(history + i), amf::Value(1));
        QCoreApplication::processEvents();
        view.grabWindow(); // draws the frame now
    }
    return double(timer.nsecsElapsed()) / 1e6 / samples;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    controls::loadFonts();
    const int samples = 60;
    const double small = measure(100, samples);
    const double large = measure(10'000, samples);
    std::printf("%.3f %.3f\n", small, large);
    session::PL_ModelLocator::releaseAll();
    return 0;
}
