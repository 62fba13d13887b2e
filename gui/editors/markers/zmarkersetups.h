#pragma once

#include "gui/zguiglobal.h"

#include <QStringList>

class ZSpectrumMarkerList;

/// The named marker setups in "markers.ini". The user's file is read and written, the shipped one is only read.
namespace ZMarkerSetups {

/// The path of the user's file, whether it exists or not.
ZGUI_EXPORT QString userFile();

/// The user's setups, without ZSpectrumMarkerList::UnnamedSetup.
ZGUI_EXPORT QStringList userNames();
/// The shipped setups followed by userNames(). A name in both files is listed twice.
ZGUI_EXPORT QStringList allNames();
/// Whether a user may give a setup this name: it is not empty, not reserved, and holds no '/' or '\'.
ZGUI_EXPORT bool isValidName(const QString &name);

/// Replaces the setup \a name in the user's file by the markers of \a list. False when the file was not written.
ZGUI_EXPORT bool store(ZSpectrumMarkerList &list, const QString &name);
/// Adds the markers of the user's setup \a name, or else of the shipped one, to \a list. False without such a setup.
ZGUI_EXPORT bool load(ZSpectrumMarkerList &list, const QString &name);

} // namespace ZMarkerSetups
