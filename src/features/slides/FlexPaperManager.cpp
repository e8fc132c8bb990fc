#include "FlexPaperManager.h"

#include "DocumentLoaderModal.h"
#include "Logging.h"
#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace slides {
namespace {

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

bool inPlayback() { return model().rootVariableVO()->isRecordingPlayback(); }

} // namespace

QString playbackDocumentAddress(const QString &address, const QString &sessionId)
{
    if (sessionId.isEmpty())
        return address;
    // Already in the session's folder: the folder in front of the file name is the session's.
    // (Anywhere else the number may stand for something else, a port say.)
    const qsizetype slash = address.lastIndexOf(u'/');
    const qsizetype folder = slash > 0 ? address.lastIndexOf(u'/', slash - 1) : -1;
    if (folder >= 0 && QStringView(address).sliced(folder + 1, slash - folder - 1) == sessionId)
        return address;
    return address.left(slash + 1) + sessionId + u'/' + address.mid(slash + 1);
}

FlexPaperManager::FlexPaperManager(device::Scheduler &scheduler, LibrarySettings library, QObject *parent)
    : PL_CustomPanel(parent), m_scheduler(scheduler), m_library(std::move(library)), m_loader(scheduler)
{
    connect(&m_loader, &PDF2SWFLoader::onDocumentLoading, this, [this] {
        showLoading(0, 0);
        raiseInPlayback(MeetingEvent::FLEX_PAPER_RECORDING_START_LOAD);
    });
    connect(&m_loader, &PDF2SWFLoader::onLoadingProgress, this, &FlexPaperManager::showLoading);
    connect(&m_loader, &PDF2SWFLoader::onDocumentLoaded, this, [this] {
        setHasInitPages(true);
        showSelectDocument();
        refreshPageLabel();
        // A page shared while the document loaded is applied a moment after it is ready.
        m_scheduler.after(this, kPageDelayMs, [this] { pageChange(); });
        raiseInPlayback(MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD);
    });
    connect(&m_loader, &PDF2SWFLoader::onDocumentLoadedError, this, [this](const QString &) {
        // Neither a replay nor the recorder instance shows it: the box would end up in the recording.
        if (!inPlayback() && !model().rootVariableVO()->isRecordingApp())
            controls::CustomAlert::show(u"There was an error loading the document."_s, u"Error Loading"_s);
        showSelectDocument();
        raiseInPlayback(MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD);
    });
    connect(&m_loader, &PDF2SWFLoader::pageChanged, this, &FlexPaperManager::refreshPageLabel);
    refreshPageLabel();
}

FlexPaperManager::~FlexPaperManager() = default;

QString FlexPaperManager::returnState() const
{
    return m_state == ViewState::LoadingDocuments ? u"LoadingDocuments"_s : u"SelectDocuments"_s;
}

void FlexPaperManager::init()
{
    // The panel has no role states: it follows the role events itself, below.
    creationComplete();
    session::MessageTarget *bus = model().messageTarget();
    bus->listen(MeetingEvent::FLEX_PAPER_PAGE, this, [this](const session::BusEvent &) { pageChange(); });
    bus->listen(MeetingEvent::FLEX_PAPER_SHARING_ON, this, [this](const session::BusEvent &) { sharingSwitch(); });
    bus->listen(MeetingEvent::FLEX_PAPER_URL, this, [this](const session::BusEvent &) { documentChange(); });
    bus->listen(
        MeetingEvent::MAKE_PRESENTER_SCREEN, this, [this](const session::BusEvent &) { updatePresenterFlag(); });
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const session::BusEvent &) { updatePresenterFlag(); });
    sharingSwitch();
    updatePresenterFlag();
}

void FlexPaperManager::refreshServerContentList()
{
    if (session::ServerCalls *calls = model().serverCalls())
        calls->call(u"refreshUserMeetingContent"_s, nullptr, {}, {}, {});
}

void FlexPaperManager::showLoading(qint64 bytesLoaded, qint64 bytesTotal)
{
    setState(ViewState::LoadingDocuments);
    const int progress = bytesTotal > 0 ? int(std::lround(double(bytesLoaded) / double(bytesTotal) * 100)) : 0;
    if (progress != m_loadProgress) {
        m_loadProgress = progress;
        Q_EMIT loadProgressChanged();
    }
}

void FlexPaperManager::showSelectDocument() { setState(ViewState::SelectDocuments); }

void FlexPaperManager::sharingSwitch()
{
    const amf::Value document = slot(MeetingEvent::FLEX_PAPER_URL);
    const bool hasDocument = !document.isMissing() && !(document.isString() && document.stringValue().isEmpty());
    if (slot(MeetingEvent::FLEX_PAPER_SHARING_ON).toBool() && hasDocument)
        documentChange();
    else
        setHasInitPages(false);
    showSelectDocument();
}

void FlexPaperManager::documentChange()
{
    const amf::Value document = slot(MeetingEvent::FLEX_PAPER_URL);
    if (document.isMissing()) {
        const bool cutShort = m_loader.isLoading();
        m_loader.unloadDocument();
        // A replay paused for the load it started: the load is over, so it goes on.
        if (cutShort)
            raiseInPlayback(MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD);
    } else if (document.isObject()) {
        m_documentURL = document[u"Url"].toString();
        if (inPlayback()) {
            m_documentURL = playbackDocumentAddress(m_documentURL, model().rootVariableVO()->presentationSessionId());
            // A replay opens its document at the replayed page, never on the first one first.
            m_loader.StartAtPage = replayedPage();
            // A seek replays the document that is already on: it stays, and only its page moves.
            // (One still loading opens at the replayed page when it is in.)
            if (m_loader.holds(m_documentURL)) {
                if (!m_loader.isLoading()) {
                    setHasInitPages(true);
                    const int page = m_loader.StartAtPage;
                    m_loader.gotoPage(page <= m_loader.getTotalPages() ? page : 1);
                    refreshPageLabel();
                }
                return;
            }
        }
        qCInfo(lcSlides).noquote() << "the shared document changed to" << m_documentURL;
        m_loader.loadSwf(m_documentURL);
    } else {
        qCWarning(lcSlides) << "the shared document is not a content record; nothing loaded";
    }
    setHasInitPages(false);
}

void FlexPaperManager::pageChange()
{
    if (!m_hasInitPages) {
        // A replayed page met while its document loads is where the document opens.
        if (inPlayback() && m_loader.isLoading())
            m_loader.StartAtPage = replayedPage();
        return;
    }
    const amf::Value page = sharedPage();
    qCDebug(lcSlides).noquote() << "shared page" << page.debugString();
    m_loader.gotoPage(page);
    refreshPageLabel();
}

amf::Value FlexPaperManager::sharedPage()
{
    amf::Value page = slot(MeetingEvent::FLEX_PAPER_PAGE);
    // A recording keeps the page number as its text.
    if (inPlayback() && page.isString() && !page.toString().trimmed().isEmpty())
        page = amf::Value(page.toNumber());
    return page;
}

int FlexPaperManager::replayedPage()
{
    const amf::Value page = sharedPage();
    const double number = page.isNumber() ? page.toNumber() : 0;
    // The loader opens a document that has no such page on its first.
    return number == std::floor(number) && number >= 1 && number <= double(std::numeric_limits<int>::max())
        ? int(number)
        : 1;
}

void FlexPaperManager::previous()
{
    if (!m_canControlSlides || !m_loader.isLoaded() || m_loader.getCurrPage() <= 1)
        return;
    m_loader.prevPage();
    afterMove();
}

void FlexPaperManager::next()
{
    if (!m_canControlSlides || !m_loader.isLoaded() || m_loader.getCurrPage() >= m_loader.getTotalPages())
        return;
    m_loader.nextPage();
    afterMove();
}

void FlexPaperManager::afterMove()
{
    writeSlot(MeetingEvent::FLEX_PAPER_PAGE, m_loader.getCurrPage());
    refreshPageLabel();
}

void FlexPaperManager::close()
{
    if (!m_canControlSlides)
        return;
    setTxtCurrSlide(u"Nothing loaded"_s);
    setHasInitPages(false);
    if (!inPlayback()) {
        writeSlot(MeetingEvent::FLEX_PAPER_SHARING_ON, false);
        writeSlot(MeetingEvent::FLEX_PAPER_URL, amf::Value::null());
        writeSlot(MeetingEvent::FLEX_PAPER_SCROLL, amf::Value::null());
        writeSlot(MeetingEvent::FLEX_PAPER_PAGE, amf::Value::null());
    }
    showSelectDocument();
}

void FlexPaperManager::load()
{
    if (!m_canControlSlides)
        return;
    DocumentLoaderModal::open(m_scheduler, m_library);
}

void FlexPaperManager::refresh()
{
    // Before any document there is nothing to load again.
    if (!m_documentURL.isEmpty())
        m_loader.loadSwf(m_documentURL);
}

void FlexPaperManager::updatePresenterFlag()
{
    const bool presenter = model().isPresenter();
    if (presenter != m_canControlSlides) {
        m_canControlSlides = presenter;
        Q_EMIT canControlSlidesChanged();
    }
}

void FlexPaperManager::setHasInitPages(bool value)
{
    if (value != m_hasInitPages) {
        m_hasInitPages = value;
        Q_EMIT hasInitPagesChanged();
    }
}

void FlexPaperManager::setState(ViewState state)
{
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
    }
}

void FlexPaperManager::setTxtCurrSlide(const QString &text)
{
    if (text != m_txtCurrSlide) {
        m_txtCurrSlide = text;
        Q_EMIT txtCurrSlideChanged();
    }
}

void FlexPaperManager::refreshPageLabel()
{
    // After the presenter's own Close the label keeps saying so until a document shows.
    if (m_txtCurrSlide == u"Nothing loaded" && !m_loader.isLoaded())
        return;
    setTxtCurrSlide(u"Slide %1 / %2"_s.arg(m_loader.getCurrPage()).arg(m_loader.getTotalPages()));
}

void FlexPaperManager::raiseInPlayback(QStringView type)
{
    if (inPlayback())
        model().messageTarget()->dispatchEvent(MeetingEvent(type));
}

amf::Value FlexPaperManager::slot(QStringView name)
{
    const auto *slots = qobject_cast<session::SharedSlots *>(model().plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

void FlexPaperManager::writeSlot(QStringView name, const amf::Value &value)
{
    if (auto *proxy = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject()))
        proxy->setProperty(name.toString(), value);
}

} // namespace slides
