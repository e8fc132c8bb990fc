#pragma once

// Keeps the screen from dimming or locking while the client runs, where the
// desktop offers that (the freedesktop screen-saver service on the session
// bus). Elsewhere it does nothing but say so in the log.

#include <QObject>

namespace app {

class ScreenAwake : public QObject
{
    Q_OBJECT
public:
    explicit ScreenAwake(QObject *parent = nullptr);
    ~ScreenAwake() override;

private:
    quint32 m_cookie = 0;
    bool m_held = false;
};

} // namespace app
