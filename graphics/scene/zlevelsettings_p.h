/*
 * Holds the level settings as plain data, which start with a level axis from -170 to 0 dBm and a
 * linear frequency axis.
 */
#pragma once

#include "graphics/scene/zspectrograminterface.h"

/// What stands behind a ZSpectrogramInterface.
struct ZLevelSettings
{
    double reference = ZSpectrogramInterface::DefaultReference;
    double dynamic = ZSpectrogramInterface::DefaultDynamic;
    double noise = ZSpectrogramInterface::DefaultNoise;
    const emu_entry *measureUnit = emu_find(ZUnit::Dbm);
    const emsi_unit *unitScaling = nullptr;
    bool autoAdjustLevel = false;
    bool freqLogScaling = false;
};
