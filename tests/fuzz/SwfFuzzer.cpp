// Throws bytes at the document reader and draws whatever it accepts on a small page.

#include "platform/swf/Renderer.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Picture decoders are plugins, found through the application.
    static QCoreApplication app(*argc, *argv);
    // Skipped tags are expected here by the thousand.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.swf.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    swf::Limits limits;
    limits.maxBytes = 8 << 20;
    limits.maxBitmapPixels = 1 << 20;
    limits.maxShapeRecords = 1 << 16;
    limits.maxPlacements = 1 << 14;
    const auto result =
        swf::Document::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), limits);
    if (!result.document) {
        if (result.error == swf::Document::Error::None || result.message.isEmpty())
            std::abort(); // a failure must say why
        return 0;
    }
    if (result.document->frameCount() < 1)
        std::abort();
    const swf::Renderer renderer(result.document);
    const bool tooTall = renderer.pageSize(64).height() > swf::Renderer::maxWidth;
    for (int page = 1; page <= std::min(renderer.pageCount(), 3); ++page) {
        const QImage image = renderer.render(page, 64);
        if (image.isNull() != tooTall || (!tooTall && image.size() != renderer.pageSize(64)))
            std::abort();
    }
    return 0;
}
