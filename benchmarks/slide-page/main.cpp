// How long drawing page 1 of the review deck 1920 pixels wide
// takes, from a fresh renderer (nothing cached), against a PDF viewer's
// command-line renderer drawing the same page of the PDF it was made from.
// Prints "slide-page RATIO TARGET", then the raw values; benchmarks/slide-page.sh runs it.

#include "platform/swf/Renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An odd count, so that the median is one measured run and not a choice between two.
constexpr int runs = 9;
constexpr int width = 1920;
// Printed beside the ratio and not compared here: the exit code is 0 whether or not the ratio
// meets it.
constexpr double target = 0.5;

// Takes its values by copy, so sorting leaves the caller's order alone. Nine runs give index 4,
// with four values on either side; the list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/");
    const QString swfPath = app.arguments().value(1, data + u"review.swf"_s);
    const QString pdfPath = app.arguments().value(2, data + u"review.pdf"_s);

    QFile file(swfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "slide-page: %s: %s\n", qPrintable(swfPath), qPrintable(file.errorString()));
        return 1;
    }
    const auto document = swf::Document::parse(file.readAll()).document;
    if (!document) {
        std::fprintf(stderr, "slide-page: %s is not a readable document\n", qPrintable(swfPath));
        return 1;
    }

    std::vector<double> drawMs;
    swf::Renderer(document).render(1, width); // loads the code and the picture decoders once
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The renderer is a temporary made anew in each round, so nothing it cached carries over.
        // It is destroyed at the end of this statement, which puts its teardown inside the
        // measured time too.
        const QImage page = swf::Renderer(document).render(1, width);
        drawMs.push_back(timer.nsecsElapsed() / 1e6);
        // A picture of another width would be a different amount of work, and its time could not
        // be set against the viewer's.
        if (page.width() != width)
            return 1;
    }

    QTemporaryDir out;
    std::vector<double> viewerMs;
    for (int i = 0; i < runs; ++i) {
        QProcess viewer;
        QElapsedTimer timer;
        // Started before the process is, so the viewer's time includes its launch, reading the PDF
        // and writing the PNG.
        timer.start();
        viewer.start(u"pdftoppm"_s,
                     {u"-r"_s,
                      u"72"_s,
                      u"-f"_s,
                      u"1"_s,
                      u"-l"_s,
                      u"1"_s,
                      u"-png"_s,
                      u"-scale-to-x"_s,
                      QString::number(width),
                      u"-scale-to-y"_s,
                      u"-1"_s,
                      pdfPath,
                      out.filePath(u"page"_s)});
        // False after 60 seconds without an end, and also when the program could not be started.
        if (!viewer.waitForFinished(60000) || viewer.exitCode() != 0) {
            std::fprintf(stderr, "slide-page: pdftoppm failed: %s\n", viewer.readAllStandardError().constData());
            return 1;
        }
        viewerMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Below 1 the renderer is the faster one: 120 ms against 300 ms prints 0.400.
    const double draw = median(drawMs), viewer = median(viewerMs);
    std::printf("slide-page %.3f %.1f\n", draw / viewer, target);
    std::printf("  swf draw %.1f ms, pdftoppm %.1f ms (medians of %d, page 1 at %d px)\n", draw, viewer, runs, width);
    return 0;
}
