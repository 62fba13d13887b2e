#pragma once

#include "core/processing/zsweepprocessor.h"
#include "core/processing/zsweepprocessorinterface.h"
#include "graphics/scene/zspectrograminterface.h"
#include "graphics/zgraphicsglobal.h"

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QMap>
#include <QStringList>

#include <memory>

class QAction;
class QIcon;
class QMenu;
class QSettings;
class ZGraphicsScenePrivate;
class ZMouseStrategy;

/// The base of every graph view: the level settings, the context menu, the mouse strategy and the session of one view
/// of one sweep processor. The host draws new data by calling advance().
///
/// Each level setter emits its signal only when the value changes by more than a relative 1e-12, and ignores what is
/// not a finite number. A processor without a device counts as none.
///
/// A scene can be *locked* to another, its master. It then follows the master's processor, and the two share their
/// levels, unit and scales, whichever is changed.
///
/// One signal shares its name with a protected function. Connect to it as
/// `qOverload<ZSweepProcessor *>(&ZGraphicsScene::processorChanged)`.
class ZGRAPHICS_EXPORT ZGraphicsScene : public QGraphicsScene,
                                        public ZSweepProcessorInterface,
                                        public ZSpectrogramInterface
{
    Q_OBJECT
    Q_PROPERTY(double reference READ reference WRITE setReference)
    Q_PROPERTY(double dynamic READ dynamic WRITE setDynamic)
    Q_PROPERTY(double noise READ noise WRITE setNoise)
    Q_PROPERTY(bool isAutoAdjustLevel READ isAutoAdjustLevel WRITE setAutoAdjustLevel)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool mouseHandlingEnabled READ mouseHandlingEnabled WRITE setMouseHandlingEnabled)
    Q_PROPERTY(int measureUnitId READ measureUnitId WRITE setMeasureUnitById)
    Q_PROPERTY(int unitScaleId READ unitScaleId WRITE setUnitScaleById)
    Q_PROPERTY(bool freqLogScaling READ isFrequencyScalingLogarithmic WRITE setFrequencyScalingLogarithmic)

public:
    /// The class name under which sessions file the scene itself, whatever its class.
    static constexpr const char *SessionClassName = "ZGraphicsScene";

    explicit ZGraphicsScene(QObject *parent = nullptr);
    ~ZGraphicsScene() override;

    double reference() const override;
    double dynamic() const override;
    double noise() const override;
    bool isAutoAdjustLevel() const override;
    const emu_entry *measureUnit() const override;
    const emsi_unit *unitScaling() const override;
    bool isFrequencyScalingLogarithmic() const override;

    /// The ZUnit::Id of the display unit; 0 without one.
    int measureUnitId() const;
    /// An unknown \a id leaves the scene without a unit.
    void setMeasureUnitById(int id);
    /// The row of the scaling in EMSI_TABLE_UNIT; EMSI_UNITY_ROW without one.
    int unitScaleId() const;
    /// An \a id outside the table removes the scaling.
    void setUnitScaleById(int id);
    QColor backgroundColor() const;

    /// May be null.
    ZMouseStrategy *mouseStrategy() const;
    /// Takes over \a strategy, which may be null, and deletes the one that it replaces.
    virtual void setMouseStrategy(ZMouseStrategy *strategy);
    /// While this is off, the strategy gets only the moves.
    bool mouseHandlingEnabled() const;
    void setMouseHandlingEnabled(bool enabled);

    /// The name under which the other scenes' menus offer this one.
    QString name() const;
    /// The title as it was set, without the master's name.
    QString sceneTitle() const;
    void setSceneTitle(const QString &title);
    /// Null while the scene is free.
    ZGraphicsScene *masterScene() const;

    /// Owned by the scene.
    QMenu *contextMenu() const;
    /// These append to the context menu, which owns the result.
    QAction *addAction(const QString &text);
    QAction *addAction(const QIcon &icon, const QString &text);
    QMenu *addMenu(const QString &title);
    QMenu *addMenu(const QIcon &icon, const QString &title);
    QAction *addSeparator();
    /// While the menu is disabled, the items get the context menu events.
    void setContextMenuEnabled(bool enabled);

    /// Makes sessions keep this property of the scene (SessionClassName) or of its graph items of that class.
    void registerSessionProperty(const QString &className, const QString &propertyName);
    /// The registered property names by class name.
    QMap<QString, QStringList> sessionProperties() const;
    /// The scene and its ZGraphicsWidget items, topmost first, by class name.
    QMap<QString, QList<QObject *>> sessionObjects();
    /// Writes one array for each class into the open group of \a settings. Emits sessionAboutToBeSaved() first.
    void saveSession(QSettings *settings);
    /// What \a settings lack stays as it is. The next binding of a processor keeps the restored levels. Emits
    /// sessionRestored() last.
    void restoreSession(QSettings *settings);
    /// Sets every declared property of the scene and its widgets that \a settings hold in a group named after the
    /// object's class.
    void applyProperties(QSettings *settings);
    /// What restoreSession(), or the processor bound since, could not bring back, a sentence each: a limit or a
    /// reference that has gone since the session was saved, or a kept level that gives the window none. Taking them
    /// empties the list. A derived scene adds its own to those of this one.
    virtual QStringList takeRestoreNotices();

    /// The scene laid out for \a size, on the base colour of its palette.
    QImage renderImage(const QSize &size);

public slots:
    /// With a linear unit a negative \a reference becomes 0, unless the device measures a magnetic field.
    void setReference(double reference) override;
    void setDynamic(double dynamic) override;
    /// Raises \a noise to the processor's display zero level.
    void setNoise(double noise) override;
    /// Subclasses compute the level and then call this, which passes the request on to the master or, without one,
    /// emits adjustLevelTriggered().
    void adjustLevel(bool force = true) override;
    /// Whether the level is adjusted after every sweep.
    void setAutoAdjustLevel(bool enabled) override;
    /// A new unit has the level adjusted after the next sweep; one of another ZUnit::Scale also resets the noise.
    void setMeasureUnit(const emu_entry *unit) override;
    void setUnitScaling(const emsi_unit *scaling) override;
    void setFrequencyScalingLogarithmic(bool enabled) override;
    /// Binding a processor calls restoreDefaults(), unless the scene was bound before (or restored from a session)
    /// and the new processor measures in the unit of its levels: then the user's levels stay.
    void setProcessor(ZSweepProcessor *processor);
    void setName(const QString &name);
    void setBackgroundColor(const QColor &color);
    /// Locks the scene and takes over the state of \a master; null unlocks it. A lock that would lead back to this
    /// scene is not made.
    void setMasterScene(ZGraphicsScene *master);
    /// Asks for a file name and saves an image of 1024 x 768 pixels in the format of its suffix, which is that of the
    /// chosen format where the name has none. A failure is shown with its cause.
    void screenShot();
    /// Asks for a printer and prints one page.
    void printScreen();
    /// Sets the levels and the unit that suit the device's family. For a low-frequency device whose sensor is not
    /// known yet, this processes pending events.
    virtual void restoreDefaults();
    /// Requests or cancels one adjustment of the level after the next sweep.
    void setAutoAdjustOnce(bool enabled);

signals:
    void referenceChanged(double reference);
    void dynamicChanged(double dynamic);
    void noiseChanged(double noise);
    /// The level of a free scene has been adjusted.
    void adjustLevelTriggered();
    void autoAdjustLevelChanged(bool enabled);
    void measureUnitChanged(const emu_entry *unit);
    void unitScalingChanged(const emsi_unit *scaling);
    void freqLogScalingChanged(bool enabled);
    /// Comes after the unit and the defaults have been applied.
    void processorChanged(ZSweepProcessor *processor);
    /// A property of the session may name what is stored elsewhere, such as a marker setup: its owner stores it now.
    void sessionAboutToBeSaved();
    /// restoreSession() has written the session's values. The scene's own setters emitted their signals; the items'
    /// properties may have changed without one, so whatever shows them reads them again.
    void sessionRestored();
    /// The \a title of a locked scene ends with the name of its master.
    void sceneTitleChanged(const QString &title);

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    /// Whether the next restoreDefaults() leaves the levels as they are: after restoreSession(), or while a processor
    /// that measures in the unit of the former one's levels is bound.
    bool keepsLevelsOnce() const;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

protected slots:
    /// Adjusts the level, if that is automatic or was requested.
    virtual void sweepFinished(ZSweep &sweep);
    /// Rebuilds the submenu for locking and, without a \a caller, that of every other scene. The entries are filled
    /// when the context menu is next handed out or shown.
    void updateMasterSceneMenu(ZGraphicsScene *caller = nullptr);
    void actionMasterSceneTriggered();

private:
    friend class ZGraphicsScenePrivate;

    /// Whether the scene takes the level \a key that \a settings keep; one that gives its window none is told.
    bool takesKeptLevel(const QString &key, const QSettings &settings);

    static QList<ZGraphicsScene *> scenes;

    const std::unique_ptr<ZGraphicsScenePrivate> d;
};
