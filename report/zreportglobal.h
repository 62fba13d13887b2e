/*
 * Makes a marked class exported when ZREPORT_LIBRARY is defined, and imported otherwise.
 */
#pragma once

#include <QtGlobal>

#ifdef ZREPORT_LIBRARY
#define ZREPORT_EXPORT Q_DECL_EXPORT
#else
#define ZREPORT_EXPORT Q_DECL_IMPORT
#endif
