/*
 * Tests when a text input shows its prompt, without a window. A table covers the pure choice from
 * prompt, text, focus and enabled; a second test walks one input through focus and text changes,
 * where the order of the steps is what is being tested.
 */
#include "controls/PromptingTextInput.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using controls::PromptingTextInput;

namespace {

// The four inputs of the choice and the state they must give.
struct PromptCase
{
    const char16_t *prompt;
    const char16_t *text;
    bool focused;
    bool enabled;
    PromptingTextInput::SkinState state;
};

TEST(PromptingTextInput, ChoosesItsSkinState)
{
    using S = PromptingTextInput;
    // Prompting needs a prompt, no text and no focus; enabled is looked at after that. So a
    // disabled input with a prompt and no text is Prompting, and with the text "hi" it is
    // Disabled.
    const PromptCase cases[] = {
        {u"Type here", u"", false, true, S::Prompting},
        {u"Type here", u"", true, true, S::Normal},
        {u"Type here", u"hi", false, true, S::Normal},
        {u"", u"", false, true, S::Normal},
        {u"", u"", false, false, S::Disabled},
        // "prompting" goes before "disabled".
        {u"Type here", u"", false, false, S::Prompting},
        {u"Type here", u"hi", false, false, S::Disabled},
    };
    for (const PromptCase &c : cases) {
        EXPECT_EQ(PromptingTextInput::chooseSkinState(
                      QString::fromUtf16(c.prompt), QString::fromUtf16(c.text), c.focused, c.enabled),
                  c.state)
            << QString::fromUtf16(c.prompt).toStdString() << "|" << QString::fromUtf16(c.text).toStdString() << "|"
            << c.focused << c.enabled;
    }
}

TEST(PromptingTextInput, ThePromptComesBackOnlyWhenTheFocusGoes)
{
    PromptingTextInput input;
    EXPECT_TRUE(input.prompt().isEmpty());
    QSignalSpy prompts(&input, &PromptingTextInput::promptChanged);
    input.setPrompt(u"Type your message here"_s);
    input.setPrompt(u"Type your message here"_s);
    // The repeated prompt signals nothing. The one signal carries the old prompt first and the new
    // one second.
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts[0][0].toString(), u"");
    EXPECT_EQ(prompts[0][1].toString(), u"Type your message here");
    EXPECT_EQ(input.skinStateName(), u"prompting");

    input.setFocused(true);
    EXPECT_EQ(input.skinState(), PromptingTextInput::Normal);
    input.setText(u"hello"_s);
    input.setText(QString()); // all text deleted while focused
    EXPECT_EQ(input.skinState(), PromptingTextInput::Normal);
    input.setFocused(false);
    EXPECT_EQ(input.skinState(), PromptingTextInput::Prompting);

    input.setFocused(true);
    input.setText(u"sent"_s);
    input.setFocused(false);
    EXPECT_EQ(input.skinState(), PromptingTextInput::Normal) << "text keeps the prompt hidden";
    input.setText(QString()); // cleared by code after sending
    // With no focus, emptying the text is enough to bring the prompt back; no focus change is
    // needed.
    EXPECT_EQ(input.skinState(), PromptingTextInput::Prompting);
}

} // namespace
