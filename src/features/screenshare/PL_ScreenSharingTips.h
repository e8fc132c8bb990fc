#pragma once

// The advice a presenter gets before sharing the screen: a title, a fixed
// body and one button that closes it. The presenter's screen-sharing views
// open it from their tips button.

#include "session/PL_ModalDialogPanel.h"

#include <QtQml/qqmlregistration.h>

namespace screenshare {

class PL_ScreenSharingTips : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with PL_ScreenSharingTips::open")
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(int dialogWidth READ dialogWidth CONSTANT)

public:
    static constexpr QStringView TITLE = u"Tips For The Best Screen Sharing Experience";
    static constexpr int WIDTH = 550;

    explicit PL_ScreenSharingTips(QObject *parent = nullptr);

    // A new dialog, modal over the meeting screen; null without a screen to open on.
    static PL_ScreenSharingTips *open();

    QString body() const;
    int dialogWidth() const { return WIDTH; }
    QUrl skin() const override;
};

} // namespace screenshare
