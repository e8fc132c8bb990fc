// swf-pages FILE WIDTH DIR: draws every page of a document, WIDTH pixels wide,
// into DIR/1.png, DIR/2.png and so on.

#include "platform/swf/Renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

// Parses the document before making the directory, so a file that can't be read or parsed leaves
// no new directory behind. Exits with 2 for bad arguments and 1 for a later failure.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool widthOk = false;
    // The program name counts as args[0], hence 4. With another count widthOk stays false, so the
    // args[1] to args[3] reads below are never reached.
    const int width = args.size() == 4 ? args[2].toInt(&widthOk) : 0;
    if (!widthOk || width < 1 || width > swf::Renderer::maxWidth) {
        std::fprintf(stderr, "usage: swf-pages FILE WIDTH DIR  (WIDTH from 1 to %d)\n", swf::Renderer::maxWidth);
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "swf-pages: %s: %s\n", qPrintable(args[1]), qPrintable(file.errorString()));
        return 1;
    }
    const swf::Document::Result result = swf::Document::parse(file.readAll());
    if (!result.document) {
        std::fprintf(stderr, "swf-pages: %s: %s\n", qPrintable(args[1]), qPrintable(result.message));
        return 1;
    }
    const QDir dir(args[3]);
    // Creates DIR itself with missing parents, and also succeeds when it already exists.
    if (!dir.mkpath(u"."_s)) {
        std::fprintf(stderr, "swf-pages: cannot make %s\n", qPrintable(args[3]));
        return 1;
    }
    const swf::Renderer renderer(result.document);
    for (int page = 1; page <= renderer.pageCount(); ++page) {
        const QString path = dir.filePath(u"%1.png"_s.arg(page));
        // The first failed save ends the run; pages already written stay in DIR.
        if (!renderer.render(page, width).save(path, "PNG")) {
            std::fprintf(stderr, "swf-pages: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("%d pages\n", renderer.pageCount());
    return 0;
}
