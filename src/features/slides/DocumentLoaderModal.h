#pragma once

// The dialog "What Presentation would you like to share?": one document
// library over the meeting screen. It closes on Cancel, when the meeting
// ends, and whenever the content area reports that the shown content
// changed, which is how an opened document takes it away. Like every dialog
// of the meeting it never shows in the recorder instance.

#include "DocumentLoader.h"

#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace slides {

class DocumentLoaderModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with DocumentLoaderModal::open")
    Q_PROPERTY(slides::DocumentLoader *library READ library CONSTANT)

public:
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 430;

    DocumentLoaderModal(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent = nullptr);

    // A new dialog over the meeting's pop-ups, which own it. Null without a layer.
    static DocumentLoaderModal *open(device::Scheduler &scheduler, const LibrarySettings &settings);

    DocumentLoader *library() { return &m_library; }
    QUrl skin() const override;

    // Cancel, and what every close comes to.
    Q_INVOKABLE void close();

protected:
    void creationCompleteHandler() override;

private:
    DocumentLoader m_library;
    bool m_closed = false;
};

} // namespace slides
