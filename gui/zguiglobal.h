/*
 * Exports the library's symbols where ZGUI_LIBRARY is defined, and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#ifdef ZGUI_LIBRARY
#define ZGUI_EXPORT Q_DECL_EXPORT
#else
#define ZGUI_EXPORT Q_DECL_IMPORT
#endif
