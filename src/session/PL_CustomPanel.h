#pragma once

// The base of the panels that show shared content on the stage. It keeps a
// panel's view state in step with the participant's role: it hears the role
// events and the connection coming up or failing, and puts the panel into its
// "Presenter" or "Viewer" state when the panel has one. The bus calls the
// overridable operations below, so a subclass changes what a role change does
// by overriding them.

#include "session/PL_ModelLocator.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace session {

class BusEvent;

class PL_CustomPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ returnState NOTIFY currentStateChanged)

public:
    static constexpr QStringView PRESENTER = u"Presenter";
    static constexpr QStringView VIEWER = u"Viewer";

    explicit PL_CustomPanel(QObject *parent = nullptr);
    ~PL_CustomPanel() override;

    // Runs the creation handler, once. A subclass calls it at the end of its
    // own constructor, when the overrides are in place.
    void creationComplete();
    // The panel has been taken off the stage.
    void removedFromParent();

    // The bus handlers; an absent event means a call of the panel's own.
    virtual void onConnect(const BusEvent *event = nullptr);
    virtual void onDisconnect(const BusEvent *event = nullptr);
    virtual void makePresenterScreen(const BusEvent *event = nullptr);
    virtual void makeViewerScreen(const BusEvent *event = nullptr);
    // The name of the panel's current view state; empty for a panel without states.
    virtual QString returnState() const;

Q_SIGNALS:
    void currentStateChanged();

protected:
    // Registers the four handlers on the bus of the model current now, then
    // connects at once when the connection is up. An override calls the base
    // first: without it the panel hears none of the four events.
    virtual void PL_CustomPanel_creationCompleteHandler();
    // Enters the view state `name` when the panel has it; false when it has
    // none of that name. Entering the current state changes nothing.
    virtual bool enterViewState(QStringView name);
    // The model the panel was made in.
    PL_ModelLocator *panelModel() const { return m_model; }

private:
    QPointer<PL_ModelLocator> m_model;
    bool m_created = false;
};

} // namespace session
