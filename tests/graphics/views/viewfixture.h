#pragma once

#include "graphics/scene/zgraphicsrasterwidget.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"

#include <QSettings>

#include <gmock/gmock.h>

/// A scene without a view that shows -100 to 0 dBm, bound to an analyser that sweeps from 900 to 1000 MHz.
template <typename Scene>
class ViewFixture : public testing::Test
{
protected:
    ViewFixture()
    {
        processor.setDevice(&device);
        scene.setSceneRect(0, 0, 800, 500);
        bind(&processor);
    }

    void bind(ZSweepProcessor *source)
    {
        scene.setProcessor(source);
        scene.setReference(-100);
        scene.setDynamic(100);
    }

    /// \a count values below the level window, and one of \a level.
    static ScriptedDevice::Levels carrier(int index, double level, int count = 101)
    {
        ScriptedDevice::Levels levels(count, -120);
        levels[index] = level;
        return levels;
    }

    void announce(ZSweep sweep, const QDateTime &start)
    {
        sweep.setStartTime(start);
        emit processor.sweepFinished(sweep);
    }

    /// Announces a sweep that began this many seconds after noon.
    void announce(const ScriptedDevice::Levels &levels, int second = 0)
    {
        announce(device.sweepOf(levels), afterNoon(1000LL * second));
    }

    QImage frame()
    {
        scene.advance();
        return renderScene(scene);
    }

    /// The plotting rectangle, in the coordinates of the scene.
    QRectF graph() const { return scene.rasterWidget()->mapRectToScene(scene.rasterWidget()->graphRect()); }

    /// The pixel at these fractions of the plotting rectangle, from its top left corner.
    QPoint at(double x, double y) const
    {
        return {int(graph().left() + x * graph().width()), int(graph().top() + y * graph().height())};
    }

    /// The plotting rectangle without its frame.
    QRect inside() const { return graph().toAlignedRect().adjusted(2, 2, -2, -2); }

    void restoreInto(Scene *other)
    {
        QSettings session(QStringLiteral("session.ini"), QSettings::IniFormat);
        scene.saveSession(&session);
        other->restoreSession(&session);
    }

    ScriptedDevice device;
    ZSweepProcessor processor;
    Scene scene;
};

/// The graph item of this class in \a scene, or null.
template <typename Widget>
Widget *widgetIn(const QGraphicsScene &scene)
{
    const QList<QGraphicsItem *> items = scene.items();
    for (QGraphicsItem *item : items) {
        if (auto *widget = qobject_cast<Widget *>(item->toGraphicsObject()))
            return widget;
    }
    return nullptr;
}
