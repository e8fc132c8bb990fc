#include "controls/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFonts, "velmora.controls.fonts")

namespace controls {

bool loadFonts()
{
    static const char16_t *const files[] = {
        u":/fonts/Inter-Regular.otf",
        u":/fonts/Inter-Medium.otf",
        u":/fonts/Inter-SemiBold.otf",
        u":/fonts/Inter-Bold.otf",
        u":/fonts/MaterialIcons-Regular.ttf",
    };
    bool ok = true;
    for (const char16_t *file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromUtf16(file)) < 0) {
            qCWarning(lcFonts) << "cannot load the font" << QString::fromUtf16(file);
            ok = false;
        }
    }
    QFont font(u"Inter"_s);
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    return ok;
}

} // namespace controls
