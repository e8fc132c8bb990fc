// The core library carries the controls' QML module for both the program and
// the meeting library.

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
