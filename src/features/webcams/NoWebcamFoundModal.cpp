#include "features/webcams/NoWebcamFoundModal.h"

#include "controls/PopUpLayer.h"
#include "features/webcams/Logging.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace webcams {

namespace {
QPointer<NoWebcamFoundModal> s_open;
}

NoWebcamFoundModal *NoWebcamFoundModal::theModal() { return s_open; }

QString NoWebcamFoundModal::message() const
{
    return u"We could not find a webcam on this device. Connect one, or allow the app to use the camera, "
           u"and try again."_s;
}

void NoWebcamFoundModal::showModal(bool broadcasting)
{
    if (s_open || broadcasting)
        return;
    auto *layer = controls::PopUpLayer::main();
    if (!layer) {
        qCWarning(lcWebcams) << "no main view for the no-webcam notice";
        return;
    }
    std::unique_ptr<NoWebcamFoundModal> notice(new NoWebcamFoundModal);
    s_open = notice.get();
    layer->open(std::move(notice), QUrl(u"qrc:/Velmora/Webcams/NoWebcamFoundModalSkin.qml"_s));
}

void NoWebcamFoundModal::hideModal()
{
    if (!s_open)
        return;
    if (auto *layer = controls::PopUpLayer::main())
        layer->close(s_open);
    s_open = nullptr;
}

} // namespace webcams
