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

/// Replaces the setup \a name in the user's file by the markers of \a list. False when the file was not written, and
/// for a setup that wasRefused().
ZGUI_EXPORT bool store(ZSpectrumMarkerList &list, const QString &name);
/// Adds the markers of the user's setup \a name, or else of the shipped one, to \a list. False without such a setup,
/// and for one that is refused, which leaves \a list as it was; \a refusal, unless it is null, then receives a
/// message for the user that names the file. \a slips, unless it is null, receives one that names the file and what of
/// the setup was read other than written, or an empty text where all was read as written.
ZGUI_EXPORT bool load(ZSpectrumMarkerList &list, const QString &name, QString *refusal = nullptr,
                      QString *slips = nullptr);
/// Whether the user's setup \a name was refused when it was last loaded; store() does not write over it then.
ZGUI_EXPORT bool wasRefused(const QString &name);

} // namespace ZMarkerSetups
