#pragma once

/// What the desktop program and the report program do first, once the application object exists.
namespace Startup {

/// Gives the application its organisation, name and version, which the settings and "--version" use.
void nameApplication();

/// Names the application, and on its first start fills the settings with the defaults.
void prepareSettings();

/// Loads the shipped and the user's calibration data, limits and profiles into the registry, and from then on keeps
/// recordings supplied with the calibration data. Connect to ZDataManager::error() first.
void loadReferenceData();

} // namespace Startup
