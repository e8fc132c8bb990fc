/*
 * Derives one skin state from the prompt, the text, the focus and the enabled flag. Each setter
 * ignores an unchanged value, stores a new one, emits its own signal and then has refreshState
 * choose the state again, so skinStateChanged comes last and only on a real change.
 */
#include "controls/PromptingTextInput.h"

using namespace Qt::StringLiterals;

namespace controls {

PromptingTextInput::PromptingTextInput(QObject *parent) : QObject(parent) {}

// With prompt "Name", no text and no focus the result is Prompting even when disabled; gaining the
// focus turns it into Disabled or Normal.
PromptingTextInput::SkinState PromptingTextInput::chooseSkinState(const QString &prompt, const QString &text,
                                                                  bool focused, bool enabled)
{
    if (!prompt.isEmpty() && text.isEmpty() && !focused)
        return Prompting;
    return enabled ? Normal : Disabled;
}

QString PromptingTextInput::skinStateName() const
{
    switch (m_state) {
    case Normal:
        return u"normal"_s;
    case Prompting:
        return u"prompting"_s;
    case Disabled:
        return u"disabled"_s;
    case NormalWithPrompt:
        return u"normalWithPrompt"_s;
    case DisabledWithPrompt:
        return u"disabledWithPrompt"_s;
    }
    return {};
}

void PromptingTextInput::setPrompt(const QString &prompt)
{
    if (m_prompt == prompt)
        return;
    // The old prompt is kept aside because promptChanged reports both.
    const QString old = std::exchange(m_prompt, prompt);
    Q_EMIT promptChanged(old, m_prompt);
    refreshState();
}

void PromptingTextInput::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    refreshState();
}

void PromptingTextInput::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    refreshState();
}

void PromptingTextInput::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    refreshState();
}

void PromptingTextInput::refreshState()
{
    const SkinState state = chooseSkinState(m_prompt, m_text, m_focused, m_enabled);
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT skinStateChanged();
}

} // namespace controls
