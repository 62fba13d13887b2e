#pragma once

#include "gui/zguiglobal.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

/// A tool button that stands for two actions in turn, such as starting and stopping a recording.
///
/// It shows the action that is due, the only one of the two that is enabled, and follows when that action is
/// triggered from elsewhere. The actions are not owned.
class ZGUI_EXPORT ZSwitchToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ZSwitchToolButton(QWidget *parent = nullptr);

    QAction *pressAction() const { return m_pressAction; }
    QAction *releaseAction() const { return m_releaseAction; }
    /// The action that is set first is due first.
    void setPressAction(QAction *action);
    void setReleaseAction(QAction *action);

    /// Makes \a action due without triggering anything. Null only disables the button.
    void setCurrentAction(QAction *action);

    /// Shows the time since the press after the release action's text. See formatDuration().
    void setPressedDurationFormat(const QString &format);

    /// "HH", "MM", "SS" and "ZZZ" stand for padded hours, minutes, seconds and milliseconds, other runs of these
    /// letters for unpadded ones. A unit counts on beyond its usual range unless the next larger one is shown.
    static QString formatDuration(QString format, qint64 milliseconds);

public slots:
    /// Triggers the action that is due.
    void onClick();

private:
    void replaceAction(QPointer<QAction> &role, QAction *action);
    void adoptParentStyle();
    void onActionTrigger();
    void updateDuration();

    QPointer<QAction> m_pressAction;
    QPointer<QAction> m_releaseAction;
    QPointer<QAction> m_currentAction;
    QString m_durationFormat;
    QElapsedTimer m_sinceSwitch;
    QTimer m_refreshTimer;
};
