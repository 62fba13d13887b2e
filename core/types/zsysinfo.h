#pragma once

#include "core/zmarviloxglobal.h"

#include <QString>

/// Facts about the machine, for information displays and logs.
class ZMARVILOX_EXPORT ZSysInfo
{
public:
    /// A readable name of the operating system, which may end in a line break. Can block for up to three seconds.
    static QString platform();
};
