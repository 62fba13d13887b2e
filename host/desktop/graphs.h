#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class GraphArea;
class Panels;
class QSettings;
class ZGraphicsScene;
class ZGraphicsView;
class ZSweepProcessor;

/// The open graphs. It owns their scenes, redraws them, and points the panels at the one that the user works with.
class Graphs : public QObject
{
    Q_OBJECT

public:
    Graphs(GraphArea *area, Panels *panels);
    ~Graphs() override;

    /// \a className is one of ZGraphicsSceneFactory's.
    void open(const QString &className);

    QList<ZGraphicsScene *> scenes() const { return m_scenes; }
    /// The one that had the focus last; null when none is open.
    ZGraphicsScene *current() const { return m_byRecentUse.value(0); }

    /// For all graphs, also those opened later. May be null.
    void setProcessor(ZSweepProcessor *processor);

    void save(QSettings *settings) const;
    /// Opens the graphs that were saved, or a spectrum. Call it before there is a processor.
    void restore(QSettings *settings);
    /// What the graphs restored could not bring back, once each: limits, triggers and references that have gone
    /// since. The triggers come back with the processor. Taking them empties the list.
    QStringList takeRestoreNotices();
    void retranslate();

signals:
    void currentChanged();

private:
    ZGraphicsScene *create(const QString &className);
    void watch(ZGraphicsScene *scene, ZGraphicsView *view);
    void activate(ZGraphicsScene *scene);
    void close(ZGraphicsScene *scene);

    GraphArea *const m_area;
    Panels *const m_panels;
    QList<ZGraphicsScene *> m_scenes;
    QList<ZGraphicsScene *> m_byRecentUse;
    ZSweepProcessor *m_processor = nullptr;
    QTimer m_frameTimer;
};
