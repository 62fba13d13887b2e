#pragma once

#include "core/device/zbandwidthtables.h"

#include <QList>
#include <QString>

class QComboBox;
class QWidget;
class ZMarviloxDevice;

/// What the panels of an analyser have in common.
namespace ZPanel {

/// Pushes one history entry that sets the centre. Where the sweep would then reach below 0 Hz, the entry also narrows
/// the span, and is named \a macroText.
void pushCenterFrequency(ZMarviloxDevice *device, const ZFrequency &center, const QString &macroText);
/// The same for the span: where necessary it moves the centre up.
void pushSpanFrequency(ZMarviloxDevice *device, const ZFrequency &span, const QString &macroText);

/// Why the user may not change the settings of \a device, which may be null; empty when they may. A server lets a
/// read-only account read its analyser's settings but change none of them, and drops what it sends.
QString settingsLockedReason(const ZMarviloxDevice *device);

/// Shows \a text in the status bar of the main window that holds \a panel, if there is one.
void tellInStatusBar(QWidget *panel, const QString &text);

/// Replaces the items of \a box. An item's index is the value of the bandwidth variable.
void offerBandwidths(QComboBox *box, const QList<rbwsetup> &bandwidths);
/// Replaces the items of \a box by the names of the \a units. An item's data is its ZUnit::Id.
void offerUnits(QComboBox *box, const QList<int> &units);

} // namespace ZPanel
