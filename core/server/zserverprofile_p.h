#pragma once

#include "core/processing/profiles/zprofile.h"

#include <memory>

class QSettings;

/// The profiles that clients and recording tasks apply to the server's processor.
namespace ZServerProfile {

/// What load() gives as why for a file that is not there.
constexpr char MissingFile[] = "it does not exist";

/// Reads \a fileName in the server's folder of profiles. Null when it holds no profile, or one that \a device would
/// not take because it is meant for another family; \a why then says which, as "it does not exist".
std::unique_ptr<ZProfile> load(const QSettings &settings, const QString &fileName, const ZMarviloxDevice &device,
                               QString *why = nullptr);

/// The names of the profiles in the server's folder, without ".profile", that \a fileName is a slip of: "WLAN" or
/// "wlan.profile.profile" for "wlan". Empty for none.
QStringList nearestNames(const QSettings &settings, const QString &fileName);

/// Sends the settings of \a profile to the device and leaves it with \a processor until the next one. Null clears the
/// processor's profile.
void apply(std::unique_ptr<ZProfile> profile, ZSweepProcessor &processor);

} // namespace ZServerProfile
