#include "JavaPermissionArrow.h"

#include "controls/PopUpLayer.h"
#include "session/PL_ModelLocator.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace screenshare {

JavaPermissionArrow::JavaPermissionArrow() { setObjectName(u"JavaPermissionArrow"_s); }

JavaPermissionArrow *JavaPermissionArrow::open()
{
    controls::PopUpLayer *layer = controls::PopUpLayer::main();
    if (!layer)
        return nullptr;
    std::unique_ptr<JavaPermissionArrow> dialog(new JavaPermissionArrow);
    JavaPermissionArrow *opened = dialog.get();
    layer->open(std::move(dialog), QUrl(u"qrc:/Velmora/ScreenShare/JavaPermissionArrowSkin.qml"_s));
    return opened;
}

void JavaPermissionArrow::close(JavaPermissionArrow *dialog)
{
    if (!dialog)
        return;
    if (controls::PopUpLayer *layer = controls::PopUpLayer::main())
        layer->close(dialog);
}

QString JavaPermissionArrow::title() const { return u"Java permission is required"_s; }

QString JavaPermissionArrow::body() const
{
    return u"Screen sharing needs the capture applet, and your browser has not allowed it to run. Allow it in the "
           u"prompt that your browser shows, then try again."_s;
}

void JavaPermissionArrow::pressButton()
{
    auto *model = session::PL_ModelLocator::getInstance();
    model->hostCommand(u"unloadScreenSharingPlugin_swfClick"_s);
    model->setIsLoadingScreenSharing(false);
    close(this);
}

} // namespace screenshare
