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
class ZGUI_EXPORT ZControllerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZControllerWidget(QWidget *parent = nullptr, const QColor &indicator = Qt::gray,
                               Qt::WindowFlags flags = {});

    /// Whether the panel can be bound to \a object. Has no side effects.
    virtual bool canControl(QObject *object) const = 0;
    /// Binds the panel; null unbinds it. An object that it cannot control is refused with false.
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

signals:
    /// Follows every setEnabled(), whether or not the state changed.
    void changeEnabled(bool enabled);

private:
    const QColor m_indicatorColor;
    QIcon m_icon;
};
