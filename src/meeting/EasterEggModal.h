#pragma once

// The hidden settings dialog that only a key command opens: one switch, for
// H.264 encoding, kept in the model. The switch can be changed only on a
// runtime whose version text names an 11-series release.

#include "session/PL_ModalDialogPanel.h"

#include <functional>

namespace meeting {

class EasterEggModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the meeting screen")
    Q_PROPERTY(bool encodeH264 READ encodeH264 NOTIFY encodeH264Changed)
    Q_PROPERTY(bool switchEnabled READ switchEnabled CONSTANT)

public:
    // `runtimeVersion` is the version text of the runtime the client runs on;
    // `onClosed` runs when the dialog's own button closes it.
    EasterEggModal(const QString &runtimeVersion, std::function<void()> onClosed, QObject *parent = nullptr);

    // Whether a runtime of this version text may switch the encoder.
    static bool versionAllowsSwitch(const QString &version);

    bool encodeH264() const;
    bool switchEnabled() const { return m_switchEnabled; }
    QUrl skin() const override;

    Q_INVOKABLE void toggleEncodeH264();
    Q_INVOKABLE void pressClose();

Q_SIGNALS:
    void encodeH264Changed();

private:
    bool m_switchEnabled;
    std::function<void()> m_onClosed;
};

} // namespace meeting
