#pragma once

// A single-line text input that shows a prompt of its own while it is empty
// and does not have the focus. The component keeps the prompt and decides
// when the skin shows it; the skin reports typing and the focus.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace controls {

class PromptingTextInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(SkinState skinState READ skinState NOTIFY skinStateChanged)
    Q_PROPERTY(QString skinStateName READ skinStateName NOTIFY skinStateChanged)

public:
    // "normalWithPrompt" and "disabledWithPrompt" are the states of an input
    // whose own prompt handling holds a prompt; this component never gives it
    // one, so it never asks for them.
    enum SkinState { Normal, Prompting, Disabled, NormalWithPrompt, DisabledWithPrompt };
    Q_ENUM(SkinState)

    explicit PromptingTextInput(QObject *parent = nullptr);

    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    QString text() const { return m_text; }
    // Typing and changes made by code alike.
    void setText(const QString &text);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

    SkinState skinState() const { return m_state; }
    QString skinStateName() const;

    // "prompting" goes before "disabled": a disabled empty input still shows its prompt.
    static SkinState chooseSkinState(const QString &prompt, const QString &text, bool focused, bool enabled);

Q_SIGNALS:
    void promptChanged(const QString &oldPrompt, const QString &newPrompt);
    void textChanged();
    void enabledChanged();
    void focusedChanged();
    void skinStateChanged();

private:
    void refreshState();

    QString m_prompt;
    QString m_text;
    bool m_enabled = true;
    bool m_focused = false;
    SkinState m_state = Normal;
};

} // namespace controls
