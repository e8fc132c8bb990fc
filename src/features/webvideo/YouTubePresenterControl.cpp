/*
 * Turns a pasted link into a video id and sends that id out on the meeting bus, or shows an alert
 * when no usable id comes out. The text field starts from the local store, and load() writes it
 * back before the link is checked. The setters signal real changes only, so a two-way binding
 * settles instead of looping.
 */
#include "YouTubePresenterControl.h"

#include "controls/CustomAlert.h"
#include "platform/device/LocalStore.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace webvideo {

namespace {
session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

// The operating system's name as a person knows it ("Mac OS", "Windows", "Linux").
QString operatingSystemName()
{
    const QString type = QSysInfo::productType();
    // hintFor() looks for a capital "Mac", while Qt's pretty name for that system starts with
    // "macOS", so it is replaced here.
    if (type == u"macos" || type == u"osx")
        return u"Mac OS"_s;
    return QSysInfo::prettyProductName();
}
} // namespace

YouTubePresenterControl::YouTubePresenterControl(VideoLinks links, QObject *parent)
    : QObject(parent), m_links(std::move(links)), m_hint(hintFor(operatingSystemName()))
{
    // Sets the member directly, since nobody can be connected to linkTextChanged during
    // construction.
    if (const auto &store = model().plLocalSharedObject(); store && store->contains(STORE_KEY.toString()))
        m_linkText = store->value(STORE_KEY.toString()).toString();
}

QString YouTubePresenterControl::hintFor(const QString &operatingSystem)
{
    // Compares the first three letters, case included: "Mac OS" gives "Mac" and the Command keys,
    // "Windows 11" gives "Win" and the Ctrl keys.
    return operatingSystem.left(3) == u"Mac" ? u"Just copy (Command-C) and paste (Command-V) the URL of your video:"_s
                                             : u"Just copy (Ctrl-C) and paste (Ctrl-V) the URL of your video:"_s;
}

void YouTubePresenterControl::setLinkText(const QString &text)
{
    if (text == m_linkText)
        return;
    m_linkText = text;
    Q_EMIT linkTextChanged();
}

void YouTubePresenterControl::setInModal(bool inModal)
{
    if (inModal == m_inModal)
        return;
    m_inModal = inModal;
    Q_EMIT inModalChanged();
}

void YouTubePresenterControl::load()
{
    // Kept until the client goes to the background, when the store is written out.
    if (const auto &store = model().plLocalSharedObject())
        store->setValue(STORE_KEY.toString(), amf::Value(m_linkText));
    const QString id = m_links.videoIdFromLink(m_linkText);
    // Both the length and the form must hold, so the bus gets no half-recognised id.
    if (id.size() != VideoLinks::kVideoIdLength || !isValidVideoId(id)) {
        controls::CustomAlert::show(u"That doesn't seem to be a valid YouTube URL"_s, u"Invalid URL"_s);
        return;
    }
    model().messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_YOUTUBE_LOAD, false, false, amf::Value(id)));
}

void YouTubePresenterControl::close() { Q_EMIT onClose(); }

void YouTubePresenterControl::setMoveAnimated(bool animated)
{
    if (animated == m_moveAnimated)
        return;
    m_moveAnimated = animated;
    Q_EMIT moveAnimatedChanged();
}

} // namespace webvideo
