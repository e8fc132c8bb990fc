/*
 * Supplies the wording, the skin address and the opening of a modal advice dialog. The static
 * open() builds the panel and gives it to the base class together with the shell's popup layer.
 * The texts are fixed, so no property here ever needs a change signal.
 */
#include "features/screenshare/PL_ScreenSharingTips.h"

#include "controls/PopUpLayer.h"

using namespace Qt::StringLiterals;

namespace screenshare {

PL_ScreenSharingTips::PL_ScreenSharingTips(QObject *parent) : PL_ModalDialogPanel(TITLE.toString(), parent)
{
    setObjectName(u"screenSharingTips"_s);
}

PL_ScreenSharingTips *PL_ScreenSharingTips::open()
{
    controls::PopUpLayer *layer = shellLayer();
    if (!layer)
        return nullptr;
    // The panel is handed over as a unique_ptr, so the caller gets a plain pointer that it does
    // not own.
    return PL_ModalDialogPanel::open(*layer, std::make_unique<PL_ScreenSharingTips>());
}

QString PL_ScreenSharingTips::body() const
{
    // The adjacent literals join into one string, so the _s suffix stands only after the last
    // piece.
    return u"Share one application rather than the whole screen: viewers see it larger and sharper.\n\n"
           u"Close or hide whatever you do not want others to see, such as mail and messages, before you start.\n\n"
           u"Keep what you show still for a moment after each change; moving pictures and quick scrolling reach "
           u"viewers later and less sharply.\n\n"
           u"A wired or strong wireless connection keeps the picture smooth for everybody.\n\n"
           u"Stop sharing with the stop button of this view or from the share panel."_s;
}

QUrl PL_ScreenSharingTips::skin() const { return QUrl(u"qrc:/Velmora/ScreenShare/PL_ScreenSharingTipsSkin.qml"_s); }

} // namespace screenshare
