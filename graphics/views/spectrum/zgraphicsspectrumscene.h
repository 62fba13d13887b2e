#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"
#include "graphics/zgraphicsglobal.h"

#include <memory>

class ZGraphicsSpectrumScenePrivate;
class ZGraphicsSpectrumWidget;

/// The spectrum view: one ZGraphicsSpectrumWidget with a header that shows the analyser's settings.
///
/// The level settings of scene and widget are kept equal, whichever side changes them. The automatic level covers all
/// processor traces that are shown. The scene starts with a ZSpectrumMouseStrategy.
class ZGRAPHICS_EXPORT ZGraphicsSpectrumScene : public ZGraphicsLayoutScene
{
    Q_OBJECT

public:
    /// A \a compact scene is a bare graph: it has no scroll bar, no legend and no header.
    explicit ZGraphicsSpectrumScene(QObject *parent = nullptr, bool compact = false);
    ~ZGraphicsSpectrumScene() override;

    /// Owned by the scene.
    ZGraphicsSpectrumWidget *spectrumWidget() const;
    /// Those of the widget: its limit lines, references and triggers.
    QStringList takeRestoreNotices() override;

    /// Whether the settings header is shown when there is room for it.
    bool isSettingsOverlayVisible() const;
    bool isMarkerListVisible() const;

public slots:
    void setSettingsOverlayVisible(bool enabled = true);
    /// Shows or hides the marker table.
    void setMarkerListVisible(bool enabled = true);
    /// The strategy also feeds the read-out in the widget's tool tip.
    void setMouseStrategy(ZMouseStrategy *strategy) override;
    void adjustLevel(bool force = true) override;

protected slots:
    /// Reads the settings anew, at most once in 100 ms, and places the header.
    void updateHeaderItems();
    /// Assembles the header from the columns 0 to \a maxcol; from all when that is negative.
    void updateHeaderHtml(int maxcol = -1);
    /// Narrows the header until it fits between legend and marker table, and shows or hides it.
    void updateHeaderPosition();

private:
    friend class ZGraphicsSpectrumScenePrivate;

    const std::unique_ptr<ZGraphicsSpectrumScenePrivate> d;
};
