#include "controls/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFonts, "velmora.controls.fonts")

namespace controls {

bool loadFonts()
{
    struct Face
    {
        const char16_t *file;
        const char16_t *family;
        const char16_t *style;
        // The system's copy may be the compressed web form, which would be
        // unpacked on the heap at the first frame: ours, stored plain, replaces it.
        bool always;
    };
    static const Face faces[] = {
        {u":/fonts/Inter-Regular.otf", u"Inter", u"Regular", false},
        {u":/fonts/Inter-Medium.otf", u"Inter", u"Medium", false},
        {u":/fonts/Inter-SemiBold.otf", u"Inter", u"Semi Bold", false},
        {u":/fonts/Inter-Bold.otf", u"Inter", u"Bold", false},
        {u":/fonts/MaterialIcons-Regular.ttf", u"Material Icons", u"Regular", true},
    };
    bool ok = true;
    for (const Face &face : faces) {
        // A face the system has already (the same file, from the same
        // package) is taken from there: registering our copy would cost the
        // start a full reading of it.
        if (!face.always &&
            QFontDatabase::styles(QString::fromUtf16(face.family)).contains(QString::fromUtf16(face.style)))
            continue;
        // The fonts are stored uncompressed, so the font database reads them
        // where they lie in the program, without a copy on the heap.
        const QResource resource(QString::fromUtf16(face.file));
        const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()))
            : resource.uncompressedData();
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
            qCWarning(lcFonts) << "cannot load the font" << QString::fromUtf16(face.file);
            ok = false;
        }
    }
    QFont font(u"Inter"_s);
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    return ok;
}

} // namespace controls
