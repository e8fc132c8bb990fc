#pragma once

// A fresh model on a manual clock with an in-memory main shared object, and
// a record of what goes over the bus, for the meeting screen's tests.

#include "../session/SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QStringList>

namespace testing_support {

class MeetingTest : public SessionTest
{
protected:
    // Starts over with these launch keys (for example "pb" or "isRecordingApp").
    void launch(const session::PL_RootVariableVO::HostParameters &keys)
    {
        mainObject.reset();
        configure(keys);
        openMainObject();
    }
    void SetUp() override
    {
        SessionTest::SetUp();
        openMainObject();
    }
    void TearDown() override
    {
        mainObject.reset();
        SessionTest::TearDown();
    }

    // Writes a slot and lets the bus hear it, as the main shared object's owner does.
    void setSlot(const QString &name, const amf::Value &value)
    {
        mainObject->setProperty(name, value);
        raise(name, value);
    }
    void raise(QStringView type, const amf::Value &data = amf::Value::null())
    {
        model().messageTarget()->dispatchEvent(session::MeetingEvent(type, false, false, data));
    }
    // Records the events of `type` from now on; the data of each.
    std::shared_ptr<std::vector<amf::Value>> record(QStringView type)
    {
        auto seen = std::make_shared<std::vector<amf::Value>>();
        model().messageTarget()->listen(
            type, &recorder, [seen](const session::BusEvent &event) { seen->push_back(event.eventData()); });
        return seen;
    }

    std::unique_ptr<session::SharedObjectProxy> mainObject;
    QObject recorder;

private:
    void openMainObject()
    {
        mainObject = std::make_unique<session::SharedObjectProxy>(QStringLiteral("pelorin_presentation"), nullptr);
        model().setPlMainSharedObject(mainObject.get());
    }
};

} // namespace testing_support
