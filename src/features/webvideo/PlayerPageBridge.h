#pragma once

// The one object that a player page can reach: the page's own player reports
// its events through it, and nothing else of the client is offered to the
// page. Each load has its own bridge, so a page that is being replaced
// reaches nothing. Everything the page sends is checked before it counts.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace webvideo {

class PlayerPageBridge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the embedded player for each load")

public:
    // What the player hears from the page.
    struct Listener
    {
        std::function<void()> ready;
        std::function<void(int state)> stateChange;
        std::function<void()> error;
        std::function<void()> qualityChange;
        std::function<void()> click;
        std::function<void(double seconds, int state)> position;
    };

    explicit PlayerPageBridge(Listener listener, QObject *parent = nullptr);

    // Called by the page's script; wrong types and values are dropped.
    Q_INVOKABLE void ready();
    Q_INVOKABLE void stateChange(const QVariant &state);
    Q_INVOKABLE void error(const QVariant &code);
    Q_INVOKABLE void qualityChange(const QVariant &quality);
    Q_INVOKABLE void click();
    Q_INVOKABLE void position(const QVariant &seconds, const QVariant &state);

private:
    Listener m_listener;
};

// A player state that the page may report: -1, 0, 1, 2, 3 or 5; none otherwise.
std::optional<int> playerStateFrom(const QVariant &value);

} // namespace webvideo
