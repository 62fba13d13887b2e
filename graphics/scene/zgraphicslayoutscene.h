#pragma once

#include "core/types/zsweep.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zlevelrange.h"

class QGraphicsLinearLayout;
class QGraphicsWidget;
class ZGraphicsLayoutScenePrivate;
class ZGraphicsRasterWidget;
class ZGraphicsWidget;

/// A scene that is filled by one graph with its level scroll bar, and that fits the level axis to the data.
///
/// A protected slot hides the signal sceneRectChanged(). Connect to it as `&QGraphicsScene::sceneRectChanged`.
class ZGRAPHICS_EXPORT ZGraphicsLayoutScene : public ZGraphicsScene
{
    Q_OBJECT

public:
    explicit ZGraphicsLayoutScene(QObject *parent = nullptr);
    ~ZGraphicsLayoutScene() override;

    /// Makes \a widget the graph and appends it, with its scroll bar on the left, to layout(). The scene owns both.
    void setup(ZGraphicsRasterWidget *widget);
    /// The widget given to setup(), or null.
    ZGraphicsRasterWidget *rasterWidget() const;
    /// The top layout, horizontal at first. Subclasses put their legends into it, before or after setup().
    QGraphicsLinearLayout *layout() const;
    /// The top-level item, which fills the scene rectangle.
    QGraphicsWidget *layoutWidget() const;

    /// Chooses the scaling, the reference and the dynamic for levels from \a min to \a max, in the unscaled display
    /// unit: a fifth of their range stays free below them, and seven fifths above. Without \a force, an end of the
    /// axis moves only when the levels have reached it or lie far from it. A \a min of ZLevelRange::NoData shows 100
    /// units above the zero level. Nothing happens without a processor.
    virtual void adjustLevelUsingMinMax(double min, double max, bool force);

public slots:
    /// Fits the axis to the shown part of the current trace. Nothing happens without a processor.
    void adjustLevel(bool force = true) override;

protected:
    /// From now on passes each change of the reference, the dynamic, the noise, the unit, its scaling, the frequency
    /// scale and the processor on to \a widget.
    void forwardSettingsTo(ZGraphicsWidget *widget);

    /// Shows the levels from \a bottom to \a top, given in the unscaled display unit, with the scaling that the
    /// automatic level would choose for them. The ends are widened to whole numbers of the scaled unit.
    void showLevels(double bottom, double top);

    /// A range without levels whose maximum starts at the noise level, or at 0 for a linear unit.
    ZLevelRange emptyLevelRange() const;
    /// Widens \a range by those of \a points that lie within the zoom, in the display unit. Levels that are below the
    /// noise or not finite do not count.
    void includeShownLevels(ZLevelRange &range, const ZSweep::Points &points) const;

protected slots:
    void sceneRectChanged(const QRectF &rect);

private:
    const std::unique_ptr<ZGraphicsLayoutScenePrivate> d;
};
