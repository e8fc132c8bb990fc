#pragma once

// The slide viewer panel: shows the meeting's shared document to everybody
// and lets a presenter turn its pages for all. It follows the main shared
// object's slides slots ("swfFile", "frameNum", "FlexPaperSharingOn") even
// while the content area hides it; the content area only creates it and
// places its skin.

#include "FileUploadComponent.h"
#include "PDF2SWFLoader.h"

#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace device {
class Scheduler;
}

namespace slides {

class FlexPaperManager : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the content area")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool hasInitPages READ hasInitPages NOTIFY hasInitPagesChanged)
    Q_PROPERTY(bool canControlSlides READ canControlSlides NOTIFY canControlSlidesChanged)
    Q_PROPERTY(int loadProgress READ loadProgress NOTIFY loadProgressChanged)
    Q_PROPERTY(QString txtCurrSlide READ txtCurrSlide NOTIFY txtCurrSlideChanged)
    Q_PROPERTY(slides::PDF2SWFLoader *loader READ loader CONSTANT)

public:
    enum class ViewState { LoadingDocuments, SelectDocuments };
    Q_ENUM(ViewState)

    static constexpr int kPageDelayMs = 1000;

    FlexPaperManager(device::Scheduler &scheduler, LibrarySettings library, QObject *parent = nullptr);
    ~FlexPaperManager() override;

    // Registers on the bus and applies the current slots and role.
    void init();

    // Asks the server to rewrite "content_array".
    static void refreshServerContentList();

    ViewState state() const { return m_state; }
    QString returnState() const override;
    bool hasInitPages() const { return m_hasInitPages; }
    bool canControlSlides() const { return m_canControlSlides; }
    int loadProgress() const { return m_loadProgress; }
    QString txtCurrSlide() const { return m_txtCurrSlide; }
    QString documentURL() const { return m_documentURL; }
    PDF2SWFLoader *loader() { return &m_loader; }

    void showLoading(qint64 bytesLoaded, qint64 bytesTotal);
    void showSelectDocument();

    // The presenter controls.
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void close();
    Q_INVOKABLE void load();
    // Loads the current document again.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void stateChanged();
    void hasInitPagesChanged();
    void canControlSlidesChanged();
    void loadProgressChanged();
    void txtCurrSlideChanged();

private:
    void sharingSwitch();
    void documentChange();
    void pageChange();
    void afterMove();
    void updatePresenterFlag();
    void setHasInitPages(bool value);
    void setState(ViewState state);
    void setTxtCurrSlide(const QString &text);
    void refreshPageLabel();
    void raiseInPlayback(QStringView type);
    // The shared page, a recording's text read as its number.
    static amf::Value sharedPage();
    // The shared page where it is a page number, else the first.
    static int replayedPage();
    static amf::Value slot(QStringView name);
    static void writeSlot(QStringView name, const amf::Value &value);

    device::Scheduler &m_scheduler;
    LibrarySettings m_library;
    PDF2SWFLoader m_loader;
    ViewState m_state = ViewState::LoadingDocuments;
    bool m_hasInitPages = false;
    bool m_canControlSlides = false;
    int m_loadProgress = 0;
    QString m_txtCurrSlide;
    QString m_documentURL;
};

// Where a recording's copy of a document lies: the session id in front of
// the address's last path segment, unless the address holds it already.
QString playbackDocumentAddress(const QString &address, const QString &sessionId);

} // namespace slides
