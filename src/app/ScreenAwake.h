#pragma once

// Keeps the screen from dimming or locking while the client runs, where the
// desktop offers that (the freedesktop screen-saver service on the session
// bus). Elsewhere it does nothing but say so in the log. The request goes
// out once the first screen is up and is answered in the background, so
// that the session bus never holds up the start.

#include <QObject>

namespace app {

class ScreenAwake : public QObject
{
    Q_OBJECT
public:
    explicit ScreenAwake(QObject *parent = nullptr);
    ~ScreenAwake() override;

    // Asks the desktop to keep the screen awake; a second call does nothing.
    void hold();

private:
    quint32 m_cookie = 0;
    bool m_asked = false;
    bool m_held = false;
};

} // namespace app
