#pragma once

#include "core/util/zconnectiongroup.h"

#include <QObject>

class Graphs;
class Recorder;
class ZSweepProcessor;
class ZTriggerAction;

/// Carries out the actions of the triggers that fire, and keeps their limits current when a limits file is read again.
class TriggerActions : public QObject
{
    Q_OBJECT

public:
    TriggerActions(Graphs *graphs, Recorder *recorder, QWidget *window);

    void setProcessor(ZSweepProcessor *processor);

private:
    void carryOut(const QString &triggerLabel, const ZTriggerAction &action);
    QString saveScreenshot(const QString &folder) const;
    void showMessage(const QString &title, const QString &text);

    Graphs *const m_graphs;
    Recorder *const m_recorder;
    QWidget *const m_window;
    ZConnectionGroup m_processorConnections;
};
