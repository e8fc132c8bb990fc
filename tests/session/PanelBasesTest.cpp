// The two bases: content panels that follow the participant's role and the
// connection, and dialogs that go at the meeting's end and centre themselves
// again when the view changes size.

#include "ConnectionFixture.h"
#include "controls/PopUpLayer.h"
#include "session/PL_CustomPanel.h"
#include "session/PL_ModalDialogPanel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace {

// A panel with both role states, starting in a state of its own.
class RolePanel : public session::PL_CustomPanel
{
public:
    explicit RolePanel(bool callBase = true) : m_callBase(callBase) { creationComplete(); }
    QString returnState() const override { return m_state; }
    void onDisconnect(const session::BusEvent *) override { ++disconnects; }
    int disconnects = 0;

protected:
    void PL_CustomPanel_creationCompleteHandler() override
    {
        if (m_callBase)
            PL_CustomPanel::PL_CustomPanel_creationCompleteHandler();
    }
    bool enterViewState(QStringView name) override
    {
        m_state = name.toString();
        return true;
    }

private:
    bool m_callBase;
    QString m_state = u"Start"_s;
};

// A panel without role states.
class PlainPanel : public session::PL_CustomPanel
{
public:
    PlainPanel() { creationComplete(); }
};

class Dialog : public session::PL_ModalDialogPanel
{
public:
    explicit Dialog(bool callBase = true) : m_callBase(callBase) {}
    QUrl skin() const override { return QUrl(u"qrc:/none.qml"_s); }
    void moveAside() { setOffset({40, 30}); }

protected:
    void creationCompleteHandler() override
    {
        if (m_callBase)
            PL_ModalDialogPanel::creationCompleteHandler();
    }

private:
    bool m_callBase;
};

class PanelBases : public testing_support::ConnectionTest
{
protected:
    void raise(QStringView type) { model().messageTarget()->dispatchEvent(MeetingEvent(type)); }
};

TEST_F(PanelBases, APanelTakesItsRoleStateFromTheEventsAndAtCreationOnceConnected)
{
    RolePanel early;
    PlainPanel plain;
    RolePanel deaf(false);
    EXPECT_EQ(early.returnState(), u"Start"); // not connected: it waits
    model().setIsPresenter(true);
    raise(MeetingEvent::CONNECT);
    EXPECT_EQ(early.returnState(), u"Presenter");
    raise(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(early.returnState(), u"Viewer");
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    EXPECT_EQ(early.returnState(), u"Presenter");
    EXPECT_EQ(plain.returnState(), u"");     // no states: nothing to enter
    EXPECT_EQ(deaf.returnState(), u"Start"); // without the base it hears nothing

    raise(MeetingEvent::DISCONNECT);
    early.removedFromParent();
    EXPECT_EQ(early.disconnects, 2);
    EXPECT_EQ(deaf.disconnects, 0);

    ASSERT_TRUE(connectToPeer());
    RolePanel presenters;
    EXPECT_EQ(presenters.returnState(), u"Presenter"); // before any event
    model().setIsPresenter(false);
    RolePanel attendees;
    EXPECT_EQ(attendees.returnState(), u"Viewer");
}

TEST_F(PanelBases, DialogsCentreAgainWhenTheViewTurnsAndGoAtTheMeetingsEnd)
{
    controls::PopUpLayer layer;
    layer.setViewSize({1280, 800});
    Dialog *open = session::PL_ModalDialogPanel::open(layer, std::make_unique<Dialog>());
    Dialog *stubborn = session::PL_ModalDialogPanel::open(layer, std::make_unique<Dialog>(false));
    Dialog *closed = session::PL_ModalDialogPanel::open(layer, std::make_unique<Dialog>());
    for (Dialog *d : {open, stubborn, closed})
        d->moveAside();
    closed->closeDialogBox();
    EXPECT_FALSE(layer.isOpen(closed));

    layer.setViewSize({800, 1280});
    EXPECT_EQ(open->offset(), QPointF());
    EXPECT_EQ(stubborn->offset(), QPointF(40, 30)); // gave up the base's rules
    EXPECT_FALSE(layer.isOpen(closed));             // and a closed one stays closed

    raise(session::EndOfMeetingEvent::KICKED_FROM_MEETING);
    EXPECT_TRUE(layer.isOpen(open));
    raise(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_FALSE(layer.isOpen(open));
    EXPECT_TRUE(layer.isOpen(stubborn));
    EXPECT_EQ(layer.rowCount(), 1);
}

} // namespace
