/*
 * Runs the chat panel behind its real QML skin, once in a landscape window and once in a portrait
 * one. Incoming lines go in through PL_TextChat::message() and are looked up as drawn items.
 * Outgoing lines start from a tap or Enter, travel over the model's message target and end in the
 * fixture's list of sent values. That list outlives each pass, so a pass has to leave it empty for
 * the counts of the next one.
 */
#include "../../session/SessionFixture.h"
#include "QuickHarness.h"

#include "controls/Fonts.h"
#include "features/chat/PL_TextChat.h"
#include "session/SharedObjectProxy.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardItemModel>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module needs this import, or the linker may drop the plugin and the
// skin's imports fail at run time.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ChatPlugin)

using namespace Qt::StringLiterals;

namespace {

class ChatSkin : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        main.setProperty(u"chat_status"_s, amf::Value(true));
        model().setPlMainSharedObject(&main);
        model().setIsPresenter(true);
        // The event data is kept whole, so the tests can count the sends and read the text from
        // the "mesg" field.
        model().messageTarget()->listen(u"FCChat.chat_mc.sendMessage", &observer, [this](const session::BusEvent &e) {
            sent.push_back(e.eventData());
        });
        // The roles get the names "uniqueID" and "name", so Ann's row carries id 11, the same
        // number later passed to message() as the second argument.
        attendees.setItemRoleNames({{Qt::UserRole, "uniqueID"}, {Qt::DisplayRole, "name"}});
        auto *ann = new QStandardItem(u"Ann <img src=x>"_s);
        ann->setData(11, Qt::UserRole);
        attendees.appendRow(ann);
    }
    void TearDown() override
    {
        // The model was given the address of a fixture member, which is destroyed before the base
        // class, so it has to let go first.
        model().setPlMainSharedObject(nullptr);
        SessionTest::TearDown();
    }
    session::SharedObjectProxy main{u"main"_s, nullptr};
    QStandardItemModel attendees;
    QObject observer;
    std::vector<amf::Value> sent;
};

TEST_F(ChatSkin, ShowsLinesAsTypedAndSendsByTouch)
{
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        chat::PL_TextChat panel;
        panel.setSoundOn(true); // the chime plays for the line below
        panel.setAttendeeList(&attendees);
        scheduler.advance(chat::PL_TextChat::ATTENDEE_LIST_RETRY_MS);
        panel.message(
            amf::Value::object({{u"username"_s, amf::Value(u"<b>Bob</b>"_s)},
                                {u"to"_s, amf::Value(u"Everyone"_s)},
                                {u"message"_s, amf::Value(u"menu at www.example.com?a=1&b=2 <img src=x>"_s)}}),
            amf::Value(12));
        // Declared after the panel, so it is destroyed before it and the skin never outlives its
        // host object.
        testing_support::QuickHarness harness(size);
        QQuickItem *root =
            harness.show(QUrl(u"qrc:/Velmora/Chat/ChatSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&panel)}});
        ASSERT_TRUE(root);
        // Portrait gives the skin the full width and 600 of height (800x600); landscape gives it a
        // 400 wide column of full height (400x800).
        root->setSize(size.width() < size.height() ? QSizeF(size.width(), 600) : QSizeF(400, size.height()));
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"chatLine0"_s) != nullptr; }));
        const QString shown = harness.find(u"chatLine0"_s)->property("text").toString();
        EXPECT_TRUE(shown.contains(u"&lt;img src=x&gt;"_s));
        EXPECT_TRUE(shown.contains(u"href=\"http://www.example.com?a=1&amp;b=2\""_s));

        // A line while the skin shows: it chimes and the list follows it.
        panel.message(amf::Value::object({{u"username"_s, amf::Value(u"Ann"_s)}, {u"message"_s, amf::Value(u"hi"_s)}}),
                      amf::Value(11));
        EXPECT_EQ(panel.messages()->count(), 2);
        // A megabyte from outside draws as quickly as any line.
        QElapsedTimer drawn;
        // The clock covers both message() and the wait for the drawn item, so slow text processing
        // counts as well as slow layout.
        drawn.start();
        panel.message(amf::Value::object({{u"message"_s, amf::Value(QString(1 << 20, u'x'))}}), amf::Value(11));
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"chatLine2"_s) != nullptr; }));
        EXPECT_LT(drawn.elapsed(), 2000);
        panel.setDraft(u"hello"_s);
        ASSERT_TRUE(harness.tap(u"btnSend"_s));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][u"mesg"].toString(), u"hello"_s);
        EXPECT_TRUE(harness.find(u"presenterControls"_s)->isVisible());
        harness.screenshot(u"chat-"_s + QString::number(size.width()));

        // The emptied input prompts until it is tapped; typed text and Enter send.
        const auto prompting = [&] {
            // A missing item counts as not prompting, so the lambda never reads a null pointer.
            QQuickItem *prompt = harness.find(u"myPromptDisplay"_s);
            return prompt && prompt->isVisible();
        };
        EXPECT_TRUE(harness.waitFor(prompting));
        ASSERT_TRUE(harness.tap(u"txt_message"_s));
        EXPECT_TRUE(harness.waitFor([&] { return !prompting(); }));
        // Each character travels only as the event's text, with no real key code, and reaches the
        // input that the tap has focused.
        for (const QChar ch : u"again"_s)
            QTest::sendKeyEvent(QTest::Click, &harness.view(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(panel.draft(), u"again"_s);
        QTest::keyClick(&harness.view(), Qt::Key_Return);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1][u"mesg"].toString(), u"again"_s);
        EXPECT_TRUE(panel.draft().isEmpty());
        sent.clear();
    }
}

} // namespace
