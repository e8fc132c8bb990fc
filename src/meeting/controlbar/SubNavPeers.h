#pragma once

// What the sub-navigation's panels ask of the features: the phone bridge,
// the content loaders and the poll window. The meeting screen implements it.

namespace meeting {

class SubNavPeers
{
public:
    enum class Loader { WebVideo, Document };

    virtual ~SubNavPeers() = default;

    virtual void useTelephone() = 0;
    virtual void useMicrophone() = 0;
    // Hands the microphone manager's microphone the model's volume.
    virtual void updateMicrophoneSettings() = 0;

    // Opens a new loader dialog of that kind over the meeting screen,
    // replacing the one opened before.
    virtual void openLoader(Loader loader) = 0;

    virtual bool isPollWindowShown() const = 0;
    virtual void displayPollPopup() = 0;
    virtual void hidePollPopup() = 0;
};

} // namespace meeting
