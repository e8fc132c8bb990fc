#pragma once

// The attendee list: opens the attendee-list shared object when the meeting
// connects, merges its change sets into the rows, keeps the local
// participant's own slot and record current, mirrors the list's privacy and
// carries out the rows' actions. The in-meeting shell waits for its
// "ATTENDANCE_LIST_INIT".

#include "AttendeeListModel.h"
#include "SlotStore.h"
#include "platform/rtmp/SharedObject.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace session {
class PL_ModelLocator;
}

namespace participants {

class AttendeeList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the meeting screen")
    Q_PROPERTY(participants::AttendeeListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool isPresenter READ isPresenter NOTIFY roleChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY privacyChanged)
    Q_PROPERTY(bool soundNotificationOn READ soundNotificationOn NOTIFY soundNotificationChanged)
    Q_PROPERTY(bool isDockedAndShowing READ isDockedAndShowing NOTIFY dockedChanged)
    Q_PROPERTY(bool hidden READ hidden CONSTANT)
    // The line of counts: presenters, attendees, and participants on the telephone.
    Q_PROPERTY(int presenterCount READ presenterCount NOTIFY countsChanged)
    Q_PROPERTY(int attendeeCount READ attendeeCount NOTIFY countsChanged)
    Q_PROPERTY(int telephoneCount READ telephoneCount NOTIFY countsChanged)
    // The meeting's audio mode (1 everyone unmuted, 2 questions and answers, 3 listen only).
    Q_PROPERTY(int audioMode READ audioMode NOTIFY audioModeChanged)
    // The participant whose row is selected, 0 for none. The selection belongs to
    // the participant, not to a place in the list, so it follows the row as the
    // list re-sorts and goes when the participant leaves.
    Q_PROPERTY(double selectedID READ selectedID NOTIFY selectedChanged)
    // Where the selected participant's row stands, -1 for none; it changes as the list re-sorts.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static constexpr QStringView CONNECT_CALL = u"PLPeopleList.peoplelist_mc.connect";
    static constexpr QStringView MAKE_PRESENTER = u"PLPeopleList.peoplelist_mc.makePresenter";
    static constexpr QStringView MAKE_VIEWER = u"PLPeopleList.peoplelist_mc.makeViewer";
    static constexpr QStringView DISCONNECT_CLIENT = u"PLPeopleList.peoplelist_mc.disconnectClient";
    static constexpr QStringView CLEAR_STATUS = u"PLPeopleList.peoplelist_mc.clearStatus";

    // Opens the shared object for the list; live it is the remote object on the
    // model's connection. Tests give one in memory. None: nothing is opened.
    using Opener = std::function<SlotStore *(AttendeeList &list)>;

    explicit AttendeeList(Opener opener = {}, QObject *parent = nullptr);
    ~AttendeeList() override;

    AttendeeListModel *rows() { return &m_rows; }
    SlotStore *store() const { return m_store; }
    bool isPresenter() const;
    bool isPrivate() const;
    bool soundNotificationOn() const;
    bool isDockedAndShowing() const { return m_docked; }
    bool hidden() const;
    bool firstChangeOccurred() const { return m_firstChangeOccurred; }
    int presenterCount() const { return m_presenters; }
    int attendeeCount() const { return m_rows.rowCount() - m_presenters; }
    int telephoneCount() const { return m_telephones; }
    int audioMode() const;
    double selectedID() const { return m_selected; }
    int selectedIndex() const { return m_selectedIndex; }

    // The connect step: the connect call, then the shared object.
    void onConnect();
    // Merges one change set of the shared object.
    void merge(const std::vector<rtmp::SharedObject::Change> &changes);
    // Applies the main shared object's "attendance_private".
    void togglePrivate();

    // The rows' and the panel's gestures, each naming the participant under the finger when it went down.
    Q_INVOKABLE void pressRow(double uniqueID);
    // The list was scrolled: a row's options close, as they would if tapped away.
    Q_INVOKABLE void clearSelection() { select(0); }
    Q_INVOKABLE void pressMute(double uniqueID);
    Q_INVOKABLE void pressPromote(double uniqueID);
    Q_INVOKABLE void pressResetMood(double uniqueID);
    Q_INVOKABLE void pressDisconnect(double uniqueID);
    Q_INVOKABLE void pressPresenterOnly();
    Q_INVOKABLE void pressSoundNotification(bool on);
    Q_INVOKABLE void pressMeetingOptions();

    void showListInControlBar();
    void hideListInControlBar();
    void setDockedAndShowing(bool docked);

    static SlotStore *openRemote(AttendeeList &list);

Q_SIGNALS:
    void roleChanged();
    void privacyChanged();
    void soundNotificationChanged();
    void dockedChanged();
    void countsChanged();
    void audioModeChanged();
    void selectedChanged();
    void selectedIndexChanged();
    // Each upsert and delete entry, while the sound is on; plays overlap.
    void notifySound();

private:
    void openSharedObject();
    void upsertEntry(const QString &name, const amf::Value &record, bool &upserted);
    void initCurrentUser();
    void patchOwnSlot(QStringView field, const amf::Value &value);
    void writeCurrentUser();
    void dispatch(QStringView type, const amf::Value &data = amf::Value::null());
    void listen(QStringView type, std::function<void()> handler);
    void count();
    void select(double uniqueID);
    void placeSelected();

    QPointer<session::PL_ModelLocator> m_model;
    Opener m_opener;
    AttendeeListModel m_rows;
    QPointer<SlotStore> m_store;
    bool m_firstChangeOccurred = false;
    bool m_docked = false;
    int m_presenters = 0;
    int m_telephones = 0;
    int m_counted = 0;
    double m_selected = 0;
    int m_selectedIndex = -1;
};

} // namespace participants
