/*
 * Turns what the user enters into undoable device commands, and fills or explains the controls
 * around them. The two push functions convert from Hz to the device's own unit, take the old
 * values for undo from the device's cache, and choose between a single command and a macro of two.
 * They need a device, whereas settingsLockedReason() accepts null.
 */
#include "gui/panels/zdevicecontrols.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"
#include "graphics/scene/undo/zdevicecommands.h"
#include "gui/panels/zpanelcommands.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStatusTipEvent>

using namespace ZMarviloxCommand;

namespace ZPanel {

void pushCenterFrequency(ZMarviloxDevice *device, const ZFrequency &center, const QString &macroText)
{
    const float newCenter = device->hzToDevice(center);
    const float oldCenter = device->cache()->value(SV::CenterFrequency);
    const float oldSpan = device->cache()->value(SV::SpanFrequency);

    // With an unknown span there is nothing to compare, so the centre goes alone. In MHz, a span
    // of 40 allows any centre above 20; a centre of 10 takes the macro, which sets the span to 20
    // and sweeps from 0 to 20.
    if (oldSpan == UnknownVariableValue || center > device->deviceToHz(oldSpan) / 2.0) {
        push<SetCenterFrequency>(device, newCenter, oldCenter);
        return;
    }
    const UndoMacro macro(macroText);
    // Narrowing comes first, so that no step between reaches below 0 Hz. Undo runs backwards and
    // restores the centre before the span.
    push<SetSpanFrequency>(device, 2 * newCenter, oldSpan);
    push<SetCenterFrequency>(device, newCenter, oldCenter);
}

void pushSpanFrequency(ZMarviloxDevice *device, const ZFrequency &span, const QString &macroText)
{
    const float newSpan = device->hzToDevice(span);
    const float oldSpan = device->cache()->value(SV::SpanFrequency);
    const float oldCenter = device->cache()->value(SV::CenterFrequency);

    // The centre is unknown while a change of it is under way, and that change must stand.
    if (oldCenter == UnknownVariableValue || span < device->deviceToHz(oldCenter) * 2.0) {
        push<SetSpanFrequency>(device, newSpan, oldSpan);
        return;
    }
    const UndoMacro macro(macroText);
    // The centre moves first, for the same reason: from centre 10, a span of 60 gives centre 30
    // and then 0 to 60, where widening first would start at -20.
    push<SetCenterFrequency>(device, newSpan / 2, oldCenter);
    push<SetSpanFrequency>(device, newSpan, oldSpan);
}

QString settingsLockedReason(const ZMarviloxDevice *device)
{
    // The cast gives null for a null device and for one that is not a network device; neither is
    // locked.
    const auto *client = qobject_cast<const ZNetworkDevice *>(device);
    if (!client)
        return {};
    if (!client->isConnected()) {
        return QCoreApplication::translate("ZPanel", "The connection to the server is lost: reconnect to change the "
                                                     "settings of its analyser.");
    }
    if (!client->isReadOnly())
        return {};
    return QCoreApplication::translate("ZPanel", "The account that is logged in to the server may only read the "
                                                 "settings of its analyser, not change them.");
}

void tellInStatusBar(QWidget *panel, const QString &text)
{
    // A main window shows the tip of any widget below it.
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(panel, &tip);
}

void offerBandwidths(QComboBox *box, const QList<rbwsetup> &bandwidths)
{
    box->clear();
    // The order must be kept and nothing put in between, since the index is what the device
    // variable takes.
    for (const rbwsetup &bandwidth : bandwidths)
        box->addItem(QString::fromUtf8(bandwidth.text));
}

void offerUnits(QComboBox *box, const QList<int> &units)
{
    box->clear();
    for (const int unit : units)
        box->addItem(emu_name(unit), unit);
}

} // namespace ZPanel
