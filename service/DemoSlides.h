#pragma once

// The slides of the demo's scripted presenter. It does what a presenter's
// client does: uploads a document of its own (a small PDF drawn here) to the
// meeting's library over HTTP, waits for the conversion, shows the converted
// document in the main shared object and turns a page now and then, round
// and round. A document that somebody else shows is left alone; the tour
// comes back once the stage is free again.

#include "platform/amf/Value.h"
#include "platform/device/Scheduler.h"
#include "platform/web/HttpClient.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace service {

class ScriptedParticipant;

class DemoSlides : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kDocumentName = "Velmora tour.pdf";
    static constexpr int kPages = 4;

    // `web` is the service's plain HTTP address, where the upload handler listens.
    DemoSlides(device::Scheduler &scheduler, ScriptedParticipant &presenter, QUrl web, int pageTurnMs,
               QObject *parent = nullptr);
    ~DemoSlides() override;

    // The document, one page a tour stop.
    static QByteArray drawDocument();

private:
    void joined();
    void left();
    void look();
    void upload(const QString &userId);
    void show(const amf::Value &record);
    void turnPage();
    bool showsOurs() const;

    device::Scheduler &m_scheduler;
    ScriptedParticipant &m_presenter;
    QUrl m_web;
    int m_pageTurnMs;
    web::HttpClient m_http;
    std::unique_ptr<QTemporaryDir> m_outbox; // the drawn document, while it goes out
    device::Scheduler::TimerId m_turner = 0;
    bool m_uploading = false;
    bool m_uploaded = false; // once taken, the library keeps it: it is not sent again
    bool m_failed = false;   // the library could not convert it: neither is it tried again
};

} // namespace service
