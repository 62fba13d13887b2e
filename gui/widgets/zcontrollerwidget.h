#pragma once

#include "gui/zguiglobal.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

/// The base of every control panel.
///
/// The application offers each new object (a sweep processor, a scene, the undo stack) to every panel: first to
/// canControl(), then to setTarget(). A panel never deletes its target. While it is disabled, its tool tip says what
/// would make it usable.
///
/// What the panels do with setTarget():
/// - An object that the panel cannot control is refused with false, and the binding stays, in the sweep, calibration,
///   demodulation, spectrum, limits and undo panels. The position panel refuses it as well, but also disables itself
///   until it is offered a processor again or its GPS logger changes. The waterfall, histogram and result panels
///   unbind instead. The day log and channel power panels keep their binding and return whether they have one.
/// - Null unbinds every panel. The waterfall, histogram, result, day log and channel power panels then return false,
///   as they always return whether they are bound afterwards; the others return true.
/// - The present target again changes nothing in the sweep, result, demodulation, spectrum and undo panels. The
///   calibration panel enables its controls anew for the processor's present device, and the position panel enables
///   itself if there is a GPS logger. The other scene panels bind anew and show the scene's settings again.
/// - A target that is destroyed unbinds the panel, as null would. The sweep, result, demodulation and position panels
///   also follow their processor to another device, and notice the destruction of its device; the calibration panel
///   looks at the device only when it is given the processor.
///
/// The calibration and channel power panels never disable themselves, and the undo panel stays enabled once its stack
/// is destroyed. target() is the object that the panel is bound to, and null once that is destroyed; the sweep panel
/// gives the device of its processor instead.
///
/// A panel usually lies in a form that scrolls, so the wheel changes its fields only once they have the focus
/// (ZWheelGuard).
class ZGUI_EXPORT ZControllerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZControllerWidget(QWidget *parent = nullptr, const QColor &indicator = Qt::gray,
                               Qt::WindowFlags flags = {});

    /// Whether the panel can be bound to \a object. Has no side effects.
    virtual bool canControl(QObject *object) const = 0;
    /// Binds the panel; null unbinds it. What an object that it cannot control does, and what the result says, are
    /// listed above.
    virtual bool setTarget(QObject *object) = 0;
    virtual QObject *target() const = 0;
    /// The tool tip of the disabled panel. Empty by default.
    virtual QString activationToolTip();

    QColor indicatorColor() const { return m_indicatorColor; }

    QIcon icon() const { return m_icon; }
    /// A null icon stands for a square of the indicator colour.
    void setIcon(const QIcon &icon);

    /// These hide QWidget's slots, which neither set the tool tip nor emit changeEnabled().
    void setEnabled(bool enabled);
    void setDisabled(bool disabled) { setEnabled(!disabled); }

protected:
    bool event(QEvent *event) override;

signals:
    /// Follows every setEnabled(), whether or not the state changed.
    void changeEnabled(bool enabled);

private:
    const QColor m_indicatorColor;
    QIcon m_icon;
};
