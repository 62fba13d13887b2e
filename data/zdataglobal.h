/*
 * Exports the marked classes while ZDATA_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#ifdef ZDATA_LIBRARY
#define ZDATA_EXPORT Q_DECL_EXPORT
#else
#define ZDATA_EXPORT Q_DECL_IMPORT
#endif
