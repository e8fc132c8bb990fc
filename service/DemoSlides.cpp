/*
 * Lets a scripted presenter run a slide tour through the meeting's shared state. Once the
 * presenter has joined, each sync of the main shared object calls look(), which decides from the
 * library's record of the document whether to upload it, show it or wait. show() puts it on stage
 * and starts the page timer; turnPage() advances it, or stops the timer when another document is
 * on stage. A set m_turner means the tour is running, and look() then does nothing.
 */
#include "DemoSlides.h"

#include "MeetingRoom.h"
#include "ScriptedParticipant.h"
#include "ServiceLog.h"
#include "SlideLibrary.h"

#include "platform/rtmp/SharedObject.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

struct Stop
{
    const char *title;
    const char *text;
};

// One entry a page: drawDocument() reads kPages entries, so a missing one would leave it null
// pointers for the texts.
constexpr Stop kTour[DemoSlides::kPages] = {
    {"Welcome to the Velmora demo meeting", "Ada, Bruno and Chiara are here to keep you company."},
    {"Talk in the chat", "What anybody writes to everybody shows up in the chat."},
    {"See each other", "Bruno has his webcam on. Yours can join it."},
    {"Follow the slides", "A new page every little while, and then the tour starts again."},
};

QString document() { return QString::fromLatin1(DemoSlides::kDocumentName); }

} // namespace

DemoSlides::DemoSlides(device::Scheduler &scheduler, ScriptedParticipant &presenter, QUrl web, int pageTurnMs,
                       QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_presenter(presenter), m_web(std::move(web)), m_pageTurnMs(pageTurnMs),
      m_http(scheduler)
{
    connect(&presenter, &ScriptedParticipant::joined, this, &DemoSlides::joined);
    connect(&presenter, &ScriptedParticipant::left, this, &DemoSlides::left);
}

// The timer's callback uses this object, so it must not outlive it.
DemoSlides::~DemoSlides() { device::cancelTimer(m_scheduler, m_turner); }

QByteArray DemoSlides::drawDocument()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(800, 600), QPageSize::Point));
    // Without margins the painter's viewport covers the whole page, and the coloured bands reach
    // its edges.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72); // a point a unit
    writer.setCreator(u"velmora-service"_s);
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    for (int n = 0; n < kPages; ++n) {
        // The writer begins with a page already open; a call for the first stop too would leave a
        // blank page in front.
        if (n > 0)
            writer.newPage();
        // The layout is laid out for a page 800 wide and scaled by this factor, which is about 1
        // at the resolution set above.
        const double unit = page.width() / 800.0;
        painter.fillRect(page, QColor(246, 247, 250));
        painter.fillRect(QRectF(0, 0, page.width(), 110 * unit), QColor(28, 64, 120));
        QFont font(u"Inter"_s);
        font.setPixelSize(int(22 * unit));
        painter.setFont(font);
        painter.setPen(QColor(200, 214, 240));
        painter.drawText(QRectF(40 * unit, 0, 720 * unit, 110 * unit),
                         Qt::AlignVCenter | Qt::AlignRight,
                         u"%1 / %2"_s.arg(n + 1).arg(kPages));
        font.setPixelSize(int(36 * unit));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(40 * unit, 0, 640 * unit, 110 * unit),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                         QString::fromUtf8(kTour[n].title));
        font.setPixelSize(int(30 * unit));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(34, 38, 46));
        painter.drawText(QRectF(60 * unit, 160 * unit, 680 * unit, 380 * unit),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromUtf8(kTour[n].text));
    }
    // Ending the painter finishes the PDF in the buffer; before that, `pdf` is incomplete.
    painter.end();
    return pdf;
}

// Nothing is shown or sent at once: look() first runs at the object's next sync, as it needs the
// synced properties.
void DemoSlides::joined()
{
    if (rtmp::SharedObject *main = m_presenter.mainObject())
        connect(main, &rtmp::SharedObject::sync, this, &DemoSlides::look);
}

// Stops the page turning while the presenter is away and lets look() start the tour again on
// return. The upload flags stay, so a document already taken is not sent twice.
void DemoSlides::left() { device::cancelTimer(m_scheduler, m_turner); }

// Goes by the name alone, so another document called the same counts as the tour's.
bool DemoSlides::showsOurs() const
{
    const rtmp::SharedObject *main = m_presenter.mainObject();
    return main && main->property(u"swfFile"_s)[u"Name"].toString() == document();
}

// Runs at every sync, so it must be harmless to repeat: the checks on m_turner and the upload
// flags keep it from starting a second timer or upload.
void DemoSlides::look()
{
    const rtmp::SharedObject *main = m_presenter.mainObject();
    if (!main || !main->isConnected() || m_turner)
        return;
    amf::Value ours;
    const amf::Value library = main->property(u"content_array"_s);
    if (library.isArray()) {
        // There is no break, so the last of several records with this name is the one used.
        for (const amf::Value &record : library.elements()) {
            if (record[u"Name"].toString() == document())
                ours = record;
        }
    }
    const double status = ours[u"Status"].toNumber();
    const auto is = [status](SlideLibrary::Status s) { return status == double(s); };
    if (is(SlideLibrary::Complete)) {
        const amf::Value shown = main->property(u"swfFile"_s);
        // The stage is free if no document is set or the one set has no name. If the tour's own is
        // still up, as after a reconnect, it is taken up again.
        const bool free = !shown.isObject() || shown[u"Name"].toString().isEmpty();
        if (free || showsOurs())
            show(ours);
        return;
    }
    // Only a failure of this object's own upload counts, and m_failed keeps the warning from being
    // repeated at later syncs.
    if (is(SlideLibrary::ConversionError) && m_uploaded && !m_failed) {
        m_failed = true;
        qCWarning(lcService) << "demo: the tour's slides could not be converted:" << ours[u"Message"].toString();
        return;
    }
    const QString userId = main->property(u"account_userid"_s).toString();
    if (!ours.isObject() && !userId.isEmpty() && !m_uploading && !m_uploaded)
        upload(userId);
}

void DemoSlides::upload(const QString &userId)
{
    // The upload sends a file under its own name, which becomes the document's.
    auto outbox = std::make_unique<QTemporaryDir>();
    QFile file(outbox->filePath(document()));
    // Until the directory moves to m_outbox the local pointer owns it, so this early return
    // deletes it.
    if (!outbox->isValid() || !file.open(QIODevice::WriteOnly) || file.write(drawDocument()) < 0) {
        qCWarning(lcService) << "demo: the tour's slides could not be written:" << file.errorString();
        return;
    }
    // Closing flushes the bytes to disk before the upload reads the file by name.
    file.close();
    m_outbox = std::move(outbox);
    // Set before the request starts, since syncs that arrive while it runs call look() again.
    m_uploading = true;

    QUrl url = m_web;
    url.setPath(QString::fromLatin1(SlideLibrary::kUploadPath));
    url.setQuery(QUrlQuery{{u"UserID"_s, userId}});
    m_http.upload(url, file.fileName(), u"Filedata"_s, this, {}, [this](const web::HttpReply &reply) {
        m_outbox.reset();
        m_uploading = false;
        if (!reply.ok()) {
            qCWarning(lcService).noquote() << "demo: the tour's slides were not taken:" << reply.error;
            return; // tried again at the presenter's next return
        }
        m_uploaded = true;
    });
}

void DemoSlides::show(const amf::Value &record)
{
    rtmp::SharedObject *main = m_presenter.mainObject();
    // A tour that is already on stage keeps its page and only gets its timer back; a new showing
    // starts at page 1.
    if (!showsOurs()) {
        qCInfo(lcService) << "demo:" << m_presenter.person().name << "shows" << document();
        main->setProperty(u"FlexPaperSharingOn"_s, true);
        main->setProperty(u"YouTubeSharingOn"_s, false);
        main->setProperty(u"swfFile"_s, record);
        main->setProperty(u"frameNum"_s, 1.0);
    }
    m_turner = m_scheduler.every(this, m_pageTurnMs, [this] { turnPage(); });
}

void DemoSlides::turnPage()
{
    rtmp::SharedObject *main = m_presenter.mainObject();
    if (!main || !showsOurs()) {
        // Somebody else took the stage: the tour waits until it is free again.
        device::cancelTimer(m_scheduler, m_turner);
        // The stage may be free already, in which case the tour restarts now; if not, a later sync
        // calls look().
        look();
        return;
    }
    const double page = main->property(u"frameNum"_s).toNumber();
    // Goes on from whatever page is set, even if somebody else turned it: 2 gives 3, and 4 gives
    // 1. A missing, non-finite or out-of-range number also leads to page 1.
    const int next = std::isfinite(page) && page >= 1 && page < kPages ? int(page) + 1 : 1;
    main->setProperty(u"frameNum"_s, double(next));
}

} // namespace service
