#include "meeting/ShellParts.h"

#include "features/participants/AttendeeList.h"

#include <QtQml/qqmlextensionplugin.h>

// The skins of the features live in their own QML modules, linked in here.
Q_IMPORT_QML_PLUGIN(Velmora_ParticipantsPlugin)

using namespace Qt::StringLiterals;

namespace meeting {

ConnectedApplication::Parts featureParts()
{
    ConnectedApplication::Parts parts;
    parts.attendeeList = [](QObject *) {
        return ConnectedApplication::Part{
            std::make_unique<participants::AttendeeList>(&participants::AttendeeList::openRemote),
            QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s)};
    };
    return parts;
}

} // namespace meeting
