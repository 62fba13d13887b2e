/*
 * Exports marked symbols while the library is built, else imports them.
 */
#pragma once

#include <QtGlobal>

#ifdef ZMARVILOX_LIBRARY
#define ZMARVILOX_EXPORT Q_DECL_EXPORT
#else
#define ZMARVILOX_EXPORT Q_DECL_IMPORT
#endif
