/*
 * Tests the invitation code without a skin: address checking, the mailto link, sending through
 * fake server calls, and the dialog's life on the pop-up layer. The free functions are tested
 * alone; the rest uses a fixture that sets the layer and the connection on the model. Messages to
 * the user are read back from the newest box on the layer, so a check on one has to come right
 * after the action that raised it.
 */
#include "../../session/SessionFixture.h"

#include "controls/PopUpLayer.h"
#include "features/invite/Invitation.h"
#include "features/invite/Invite.h"
#include "session/MeetingEvent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The whole list is refused if one piece is bad. A trailing comma or a double space leaves an
// empty piece, and a semicolon is no separator. A line break is refused too, since it could start
// another mail header such as Bcc.
TEST(InviteAddresses, SplitAtCommasOrElseAtSpaces)
{
    struct Case
    {
        QString text;
        bool valid;
    };
    const std::vector<Case> cases{
        {u"ann@example.com"_s, true},
        {u"ann@example.com, bob@example.org"_s, true},
        {u"ann@example.com bob@example.org"_s, true},
        {u"ann@example.com  bob@example.org"_s, false}, // the empty piece between two spaces
        {u"ann@example.com;bob@example.org"_s, false},
        {u""_s, false},
        {u"ann@example.com,"_s, false},
        {u"ann"_s, false},
        {u"ann@localhost"_s, false},
        {u"ann@example.com\r\nBcc: x@example.com"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(invite::isAddressList(c.text), c.valid) << c.text.toStdString();
}

TEST(InviteMail, ValuesAreEncodedSoNothingEndsOrExtendsTheMail)
{
    // The "&" inside the meeting address must be encoded, or it would end the body and add a third
    // query item.
    const QUrl mail =
        invite::mailtoAddress({u"https://m.example/j?a=1&b=2"_s, u"+1 555 0100"_s, u"123"_s, u"https://example.com"_s});
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_FALSE(mail.hasFragment()); // the code's "#" stays in the body
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItems().size(), 2); // Subject and body, nothing added by a value
    const QString body = query.queryItemValue(u"body"_s, QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(u"Please join my online meeting happening now:\nhttps://m.example/j?a=1&b=2\n\n"_s));
    // The code 123 gets a "#" after it, while 12# below is not given a second one. An empty code
    // still leaves a lone "#".
    EXPECT_TRUE(body.contains(u"Dial +1 555 0100, and enter 123#\n"_s + QString(58, u'-') + u"\n"_s));
    EXPECT_TRUE(body.endsWith(u"Free Web Conferencing - https://example.com"_s));

    const QString withHash =
        QUrlQuery(invite::mailtoAddress({{}, {}, u"12#"_s, {}})).queryItemValue(u"body"_s, QUrl::FullyDecoded);
    EXPECT_TRUE(withHash.contains(u"Dial , and enter 12#\n"_s));
    const QString empty =
        QUrlQuery(invite::mailtoAddress({{}, {}, {}, {}})).queryItemValue(u"body"_s, QUrl::FullyDecoded);
    EXPECT_TRUE(empty.contains(u"and enter #\n"_s));
}

// Gives the model a recording connection and makes its own layer the main one. Both are fixture
// members, so TearDown() takes their addresses back before they are destroyed.
class InviteView : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        model().setPlNetConnection(&calls);
        model().setAudiencePath(u"https://m.example/join/42"_s);
    }
    void TearDown() override
    {
        model().setPlNetConnection(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // The message of the latest box on the layer.
    QString lastMessage() const
    {
        // On an empty layer the row is -1, which gives an invalid index, a null host and so an
        // empty string.
        const QModelIndex last = layer.index(layer.rowCount() - 1);
        QObject *host = last.data(controls::PopUpLayer::HostRole).value<QObject *>();
        return host ? host->property("message").toString() : QString();
    }

    controls::PopUpLayer layer;
    testing_support::FakeServerCalls calls;
};

TEST_F(InviteView, RefusesBadAddressesAndSendsTheTrimmedText)
{
    invite::Invite view({});
    view.sendInvitation();
    EXPECT_EQ(lastMessage(), u"Please enter at least one e-mail address."_s);
    // Blanks are not the same as no text: an empty field asks for an address, while three spaces
    // count as an invalid one.
    view.setAddresses(u"   "_s);
    view.sendInvitation();
    EXPECT_EQ(lastMessage(), u"You've entered an invalid e-mail address."_s);
    EXPECT_TRUE(calls.calls.empty());

    view.setAddresses(u"  ann@example.com, bob@example.org \n"_s);
    view.setCustomMessage(u"<b>come</b>"_s);
    QSignalSpy success(&view, &invite::Invite::inviteSuccess);
    view.sendInvitation();
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].method, u"client_inviteOtherUsers"_s);
    // The addresses lose their outer blanks and line break, and the custom message goes out
    // unchanged, markup included. The trimmed text is also written back to the view.
    EXPECT_EQ(calls.calls[0].args,
              (amf::Elements{
                  amf::Value(u"ann@example.com, bob@example.org"_s), amf::Value(u"<b>come</b>"_s), amf::Value(false)}));
    EXPECT_EQ(view.addresses(), u"ann@example.com, bob@example.org"_s);

    // A failure shows the server's description in the box and must not emit inviteSuccess, which
    // would close the dialog.
    calls.fail(0, amf::Value::object({{u"description"_s, amf::Value(u"quota"_s)}}));
    EXPECT_EQ(lastMessage(), u"The following error occurred trying to send your invitations: quota"_s);
    EXPECT_EQ(success.count(), 0);
    // Only this answer emits the signal, so the count goes from 0 to 1.
    calls.answer(0, amf::Value(true));
    EXPECT_EQ(success.count(), 1);
    EXPECT_EQ(lastMessage(), u"Invitations successfully sent!"_s);
}

TEST_F(InviteView, DialogClosesOnSuccessAndAfterTheCopyMessage)
{
    invite::InviteModal *dialog = invite::InviteModal::open({});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Invite Others"_s);
    EXPECT_EQ(dialog->invite()->state(), invite::Invite::ViewState::Account);
    // Watching starts before the copy, so a close that came too early would be counted.
    QSignalSpy closed(dialog, &invite::InviteModal::closed);
    dialog->invite()->copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://m.example/join/42"_s);
    EXPECT_EQ(lastMessage(), u"The meeting URL has been copied to your clipboard.  Paste it somewhere worthy!"_s);
    EXPECT_EQ(closed.count(), 0); // until the box is closed
    QObject *box = layer.index(layer.rowCount() - 1).data(controls::PopUpLayer::HostRole).value<QObject *>();
    // The box is known here only as a QObject, so close() is called by name. Closing it is what
    // lets the dialog close.
    QMetaObject::invokeMethod(box, "close");
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(InviteView, TheDialogGoesAtTheMeetingsEndAndNeverShowsInTheRecorder)
{
    invite::InviteModal *dialog = invite::InviteModal::open({});
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(layer.hasModal());
    // The dialog closes on the event alone, without a call from the test.
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_FALSE(layer.isOpen(dialog));

    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
    // For the recorder, open() still returns a dialog, so callers need no null check, but it stays
    // hidden and does not make the layer modal. The first dialog is already gone, so hasModal()
    // speaks for this one alone.
    invite::InviteModal *hidden = invite::InviteModal::open({});
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(layer.hasModal());
}

TEST_F(InviteView, FreeAccountWritesTheMailInTheMailClient)
{
    // Set before the view is built, so that the view starts in the AccountFree state.
    model().setIsAccountFreeMeeting(true);
    invite::Invite view({u"555"_s, u"99"_s, u"https://example.com"_s});
    EXPECT_EQ(view.state(), invite::Invite::ViewState::AccountFree);
    view.accountFreeMailto();
    // The link goes to the fixture's browser, which records the request, so the test can check its
    // scheme and target window.
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0].url.scheme(), u"mailto"_s);
    EXPECT_EQ(browser->opened[0].windowName, u"_self"_s);
}

} // namespace
