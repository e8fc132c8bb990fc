#pragma once

// What the tests of the webcam dialogs share: a device whose cameras are
// only names, a meeting with a model, and a record of the bus events a
// dialog raises, written "type" or "type=data".

#include "features/devices/PrivacyPermissionsModalManager.h"
#include "features/devices/WebcamManager.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraDevices.h"

#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"

#include <initializer_list>
#include <vector>

namespace testing_support {

class NamedCamera final : public media::Camera
{
public:
    explicit NamedCamera(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    void setCaptureMode(QSize, int) override {}
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;

private:
    QString m_name;
};

struct NamedCameras final : media::CameraDevices
{
    QStringList names() const override { return list; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return index >= 0 && index < list.size() ? std::make_unique<NamedCamera>(list.at(index)) : nullptr;
    }
    QStringList list;
};

class WebcamDialogTest : public SessionTest
{
protected:
    void TearDown() override
    {
        devices::PrivacyPermissionsModalManager::getInstance()->removeDialog();
        SessionTest::TearDown();
    }
    // From now on the events of these types are recorded in `events`.
    void record(std::initializer_list<QStringView> types)
    {
        for (QStringView type : types)
            model().messageTarget()->listen(type, &listener, [this](const session::BusEvent &e) {
                events.push_back(e.eventData().isMissing() ? e.type() : e.type() + u'=' + e.eventData().toString());
            });
    }

    NamedCameras devices;
    devices::WebcamManager cameras{devices};
    QObject listener;
    std::vector<QString> events;
};

} // namespace testing_support
