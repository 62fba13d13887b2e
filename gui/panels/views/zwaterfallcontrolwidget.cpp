/*
 * Keeps a panel's controls and the waterfall scene it is bound to in step. setTarget() rebinds
 * m_scene, then bindDrawing() and bindCache() show the scene's values and wire the edits, through
 * connections that end at the next reset. The axis check boxes differ: m_scene only mirrors the
 * axes into them, while their clicks arrive in the on_..._toggled() slots, which setupUi()
 * connects by name for the panel's whole life.
 */
#include "gui/panels/views/zwaterfallcontrolwidget.h"
#include "ui_zwaterfallcontrolwidget.h"

#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "gui/panels/zviewcontrols.h"

#include <QEvent>

#include <algorithm>

namespace {

using Graph = ZGraphicsWaterfallWidget;
using Level = ZSpectogramLevelControlWidget;
using Scene = ZGraphicsWaterfallScene;

} // namespace

ZWaterfallControlWidget::ZWaterfallControlWidget(QWidget *parent)
    : ZScenePanel(parent, Qt::green)
    , m_ui(std::make_unique<Ui::ZWaterfallControlWidget>())
{
    m_ui->setupUi(this);
    m_ui->levelControl->setFeatures(Level::DecibelRows | Level::AdjustButton);
    setDisabled(true);
}

ZWaterfallControlWidget::~ZWaterfallControlWidget() = default;

bool ZWaterfallControlWidget::setTarget(QObject *object)
{
    auto *scene = qobject_cast<Scene *>(object);
    // Comes first, and for null too: it ends the connections to the former scene, which would
    // otherwise go on receiving edits beside the new one.
    m_scene.reset(scene);
    if (scene) {
        bindDrawing();
        bindCache();
    }
    m_ui->levelControl->setSpectrogram(scene, true);
    setEnabled(scene);
    return scene;
}

QString ZWaterfallControlWidget::activationToolTip()
{
    return tr("Create a Waterfall View to enable this control");
}

void ZWaterfallControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZWaterfallControlWidget::updateCacheData()
{
    // The slot is public, so it can be called while no scene is bound.
    if (!m_scene)
        return;
    const Graph *graph = m_scene->waterfall();
    const int capacity = graph->cacheCapacity();
    // The maximum goes first, as the value is measured against it: with a capacity of 200 and 230
    // entries the bar shows 200 of 200.
    m_ui->cacheFillStatus->setMaximum(capacity);
    // The cache holds surplus lines until it is next trimmed.
    m_ui->cacheFillStatus->setValue(std::min(graph->cacheEntries(), capacity));

    constexpr qint64 BytesPerMebibyte = 1024 * 1024;
    const QString fit = tr("%1 lines of the present sweeps fit into the cache (%2 MiB at most).")
                            .arg(capacity)
                            .arg(graph->cacheMemoryLimit() / BytesPerMebibyte);
    m_ui->cacheFillStatus->setToolTip(fit);
    m_ui->editCacheSize->setToolTip(fit);
}

void ZWaterfallControlWidget::bindDrawing()
{
    // The scene's radius is shown before the edits are connected. A 3 typed in the spin box goes
    // to setGaussRadius(); gaussRadiusChanged then moves the slider silently, so no second edit
    // follows.
    m_scene.link(m_scene.get(), &Scene::gaussRadius, &Scene::gaussRadiusChanged, &Scene::setGaussRadius,
                 m_ui->spinBoxGaussRadius, m_ui->sliderGaussRadius);
    m_scene.link(m_scene->waterfall(), &Graph::maxDisplayLines, &Graph::lineCountChanged, &Graph::setMaxDisplayLines,
                 m_ui->spinBoxLineCount, m_ui->sliderLineCount);
    ZPanel::bindFrequencyScaling(m_scene, m_ui->radioButtonFreqLinear, m_ui->radioButtonFreqLog10);
    ZPanel::mirrorAxesVisible<ZFrequencyRasterAxis>(m_scene, m_scene->waterfall(), m_ui->checkBoxFreqAxis);
    ZPanel::mirrorAxesVisible<ZManualRasterAxis>(m_scene, m_scene->waterfall(), m_ui->checkBoxTimeAxis);
}

void ZWaterfallControlWidget::bindCache()
{
    Graph *graph = m_scene->waterfall();
    // The size has no signal of its own, and a session writes it.
    m_scene.track(m_scene.get(), &ZGraphicsScene::sessionRestored, [this] {
        ZPanel::setSilently(m_ui->editCacheSize, m_scene->waterfall()->cacheSize());
        updateCacheData();
    });
    m_scene.onEdit(
        [this](int size) {
            m_scene->waterfall()->setCacheSize(size);
            updateCacheData();
        },
        m_ui->editCacheSize);
    m_scene.track(graph, &Graph::cacheChanged, [this] { updateCacheData(); });
    // Held by m_scene although the panel is not the receiver: otherwise the button would still
    // reset scenes that were bound before.
    m_scene << connect(m_ui->resetButton, &QAbstractButton::clicked, m_scene.get(), &Scene::reset);
}

void ZWaterfallControlWidget::on_checkBoxFreqAxis_toggled(bool checked)
{
    // The slot can fire without a scene. A restored session sets the box silently and so does not
    // come back here.
    if (m_scene)
        ZPanel::setAxesVisible<ZFrequencyRasterAxis>(m_scene->waterfall(), checked);
}

void ZWaterfallControlWidget::on_checkBoxTimeAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZManualRasterAxis>(m_scene->waterfall(), checked);
}

#include "moc_zwaterfallcontrolwidget.cpp"
