#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"

class QDomElement;

/// Reads a whole recording from its root element. What does not agree is logged, and reading goes on.
ZTdrContent readTdrElement(const QDomElement &recording);
