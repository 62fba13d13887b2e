#pragma once

#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "tests/support/scenetest.h"

#include <QGraphicsView>

/// The scene in the editor's view.
inline ZGraphicsSpectrumScene *previewOf(const QWidget &editor)
{
    return qobject_cast<ZGraphicsSpectrumScene *>(editor.findChild<QGraphicsView *>()->scene());
}

/// The rectangle around the curve of \a color. A smoothed line is darker than its pen, so only the hue counts.
inline QRect curveBounds(ZGraphicsSpectrumScene *scene, const QColor &color)
{
    const QImage image = renderScene(*scene);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.saturation() > 128 && pixel.value() > 64 && qAbs(pixel.hue() - color.hue()) < 5)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

/// Whether a curve of \a color runs from the left edge of the graph to the right one.
inline bool curveSpansGraph(ZGraphicsSpectrumScene *scene, const QColor &color)
{
    return curveBounds(scene, color).width() > 0.95 * scene->spectrumWidget()->graphRect().width();
}
