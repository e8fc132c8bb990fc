#pragma once

// The connection-quality presets "low", "medium" and "high": how the own
// webcam is encoded. Applying one sets the model's camera values, stores them
// with the preset's name and flushes the store; the camera the participant
// chose is remembered too.

#include <QObject>
#include <QString>

#include <optional>

namespace session {

class BusEvent;
class PL_ModelLocator;

// What the quality presets need of the camera manager: the camera in use.
class CameraSource
{
public:
    struct Camera
    {
        int index = -1;
        QString name;
    };
    virtual ~CameraSource() = default;
    // None when the device has no usable camera.
    virtual std::optional<Camera> cameraInUse() = 0;
};

class SettingsManager : public QObject
{
    Q_OBJECT
public:
    struct Preset
    {
        double bandwidth; // bytes per second
        double quality;   // 0 lets the quality vary to hold the bandwidth
        double keyframe;  // one key frame every so many frames
        double micRate;   // kHz
        double frames;    // frames per second
    };
    static std::optional<Preset> preset(const QString &name);

    // Listens on the current model's bus for "bandwithSetting" and
    // "onUserSelectedCamera". `cameras` lives for the whole run.
    explicit SettingsManager(CameraSource &cameras, QObject *parent = nullptr);

    // Applies a preset by the event's data or by `name`; no name re-applies
    // the one in force ("medium" when none is). Works without any manager.
    static void setBandwidth(const BusEvent *event, const QString &name = {});
    static void applyPreset(PL_ModelLocator &model, const QString &name);
    // Remembers the camera in use as the participant's choice (not flushed).
    void camSelected(const BusEvent &event);

private:
    CameraSource &m_cameras;
};

} // namespace session
