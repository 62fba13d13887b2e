/*
 * Exports the graphics library's symbols while it is built, and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#ifdef ZGRAPHICS_LIBRARY
#define ZGRAPHICS_EXPORT Q_DECL_EXPORT
#else
#define ZGRAPHICS_EXPORT Q_DECL_IMPORT
#endif
