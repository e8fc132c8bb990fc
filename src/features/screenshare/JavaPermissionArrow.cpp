/*
 * Opens the dialog on the shell's pop-up layer and closes it either from code, through close(), or
 * from its button. Both ways end in closeDialogBox(), but only the button also asks the host to
 * unload and resets the loading flag.
 */
#include "JavaPermissionArrow.h"

#include "session/PL_ModelLocator.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace screenshare {

JavaPermissionArrow::JavaPermissionArrow(QObject *parent) : PL_ModalDialogPanel(TITLE.toString(), parent)
{
    setObjectName(u"JavaPermissionArrow"_s);
    closeOnDemotion();
}

JavaPermissionArrow *JavaPermissionArrow::open()
{
    controls::PopUpLayer *layer = shellLayer();
    if (!layer)
        return nullptr;
    // Ownership moves into the call, so the returned pointer is not the caller's to delete.
    return PL_ModalDialogPanel::open(*layer, std::make_unique<JavaPermissionArrow>());
}

void JavaPermissionArrow::close(JavaPermissionArrow *dialog)
{
    // Null is accepted, so a result of open() can be passed straight back.
    if (dialog)
        dialog->closeDialogBox();
}

QString JavaPermissionArrow::body() const
{
    return u"Screen sharing needs the capture applet, and your browser has not allowed it to run. Allow it in the "
           u"prompt that your browser shows, then try again."_s;
}

QUrl JavaPermissionArrow::skin() const { return QUrl(u"qrc:/Velmora/ScreenShare/JavaPermissionArrowSkin.qml"_s); }

void JavaPermissionArrow::pressButton()
{
    auto *model = session::PL_ModelLocator::getInstance();
    model->hostCommand(u"unloadScreenSharingPlugin_swfClick"_s);
    model->setIsLoadingScreenSharing(false);
    closeDialogBox();
}

} // namespace screenshare
