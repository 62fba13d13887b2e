#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"

class ZGraphicsWaterfallWidget;

/// The waterfall view: a ZGraphicsWaterfallWidget below the legend of its colours.
class ZGRAPHICS_EXPORT ZGraphicsWaterfallScene : public ZGraphicsLayoutScene
{
    Q_OBJECT

public:
    /// An \a embedded scene has no legend, no axes and no scroll bar.
    explicit ZGraphicsWaterfallScene(QObject *parent = nullptr, bool embedded = false);

    /// Owned by the scene; never null.
    ZGraphicsWaterfallWidget *waterfall() const { return m_waterfall; }
    int gaussRadius() const;

public slots:
    void setGaussRadius(int radius);
    /// Drops all lines.
    void reset();

signals:
    /// Also emitted after a session is restored, changed or not.
    void gaussRadiusChanged(int radius);

private:
    void addLegend();

    ZGraphicsWaterfallWidget *const m_waterfall;
};
