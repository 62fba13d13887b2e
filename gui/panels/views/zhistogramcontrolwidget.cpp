/*
 * Ties the form to one histogram scene, in two groups of bindings: how hits are counted and how
 * they are drawn. setTarget first puts the scene into m_scene, from which both groups read it, and
 * then passes it to the level control. Most settings are linked directly to a property of the
 * scene; the resolution takes a detour through setResolution and resolutionChanged, because its
 * list works with indexes and the scene with factors. The reset button and the axis boxes use
 * slots that setupUi connects by name.
 */
#include "gui/panels/views/zhistogramcontrolwidget.h"
#include "ui_zhistogramcontrolwidget.h"

#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "gui/panels/zviewcontrols.h"

#include <QEvent>

namespace {

using Graph = ZGraphicsHistogramWidget;
using Level = ZSpectogramLevelControlWidget;
using Scene = ZGraphicsHistogramScene;

// Shown as 100 / factor in whole numbers, so these read 100%, 50%, 25% and 10%. A smaller factor
// means a finer grid.
constexpr int ResolutionFactors[] = {1, 2, 4, 10};
constexpr int UnblurredRadius = 1;

} // namespace

ZHistogramControlWidget::ZHistogramControlWidget(QWidget *parent)
    : ZScenePanel(parent, Qt::gray)
    , m_ui(std::make_unique<Ui::ZHistogramControlWidget>())
{
    m_ui->setupUi(this);
    m_ui->levelControl->setFeatures(Level::DecibelRows | Level::AdjustButton);
    // The factor travels as item data, and both directions of the binding look it up there, so the
    // text can change freely.
    for (const int factor : ResolutionFactors)
        m_ui->comboBoxResolution->addItem(QString::number(100 / factor) + QLatin1Char('%'), factor);
    setDisabled(true);
}

ZHistogramControlWidget::~ZHistogramControlWidget() = default;

bool ZHistogramControlWidget::setTarget(QObject *object)
{
    // An object of another class casts to null and is then treated as null: the old scene is let
    // go, the panel is disabled and the result is false.
    auto *scene = qobject_cast<Scene *>(object);
    m_scene.reset(scene);
    if (scene) {
        bindCounting();
        bindDrawing();
    }
    m_ui->levelControl->setSpectrogram(scene, true);
    setEnabled(scene);
    return scene;
}

QString ZHistogramControlWidget::activationToolTip()
{
    return tr("Create a Histogram View to enable this control");
}

void ZHistogramControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZHistogramControlWidget::bindCounting()
{
    Scene *scene = m_scene.get();
    m_scene.link(scene, &Scene::raise, &Scene::raiseChanged, &Scene::setRaise, m_ui->spinBoxRaise, m_ui->sliderRaise);
    m_scene.link(scene, &Scene::drain, &Scene::drainChanged, &Scene::setDrain, m_ui->spinBoxDrain, m_ui->sliderDrain);
    m_scene.link(scene, &Scene::bufferSize, &Scene::bufferSizeChanged, &Scene::setBufferSize, m_ui->spinBoxBufferSize,
                 m_ui->sliderBufferSize);
    // The three buttons share one int property of the scene, each standing for one of its values.
    ZPanel::linkChoice<int>(m_scene, scene, &Scene::displayMode, &Scene::displayModeChanged, &Scene::setDisplayMode,
                            {{m_ui->radioButtonPointMode, Graph::PointsMode},
                             {m_ui->radioButtonLineMode, Graph::LinesMode},
                             {m_ui->radioButtonFilledMode, Graph::FilledMode}});
}

void ZHistogramControlWidget::bindDrawing()
{
    Scene *scene = m_scene.get();
    m_scene.link(scene, &Scene::gaussRadius, &Scene::gaussRadiusChanged, &Scene::setGaussRadius,
                 m_ui->spinBoxGaussRadius, m_ui->sliderGaussRadius);
    m_scene.link(scene, &Scene::fadeoutMaxtime, &Scene::fadeoutMaxtimeChanged, &Scene::setFadeoutMaxtime,
                 m_ui->spinBoxFadingTime);
    m_scene.track(scene, &Scene::resolutionChanged, [this] { setResolution(m_scene->resolution()); });
    m_scene.onEdit([this](int index) { resolutionChanged(index); }, m_ui->comboBoxResolution);
    ZPanel::bindFrequencyScaling(m_scene, m_ui->radioButtonFreqLinear, m_ui->radioButtonFreqLog10);
    ZPanel::mirrorAxesVisible<ZFrequencyRasterAxis>(m_scene, scene->histogramWidget(), m_ui->checkBoxFreqAxis);
    ZPanel::mirrorAxesVisible<ZMeasurementRasterAxis>(m_scene, scene->histogramWidget(), m_ui->checkBoxValueAxis);
}

void ZHistogramControlWidget::setResolution(int factor)
{
    // findData gives -1 for a factor that is not in the list, such as 3, and the list then shows
    // no entry.
    ZPanel::setSilently(m_ui->comboBoxResolution, m_ui->comboBoxResolution->findData(factor));
}

void ZHistogramControlWidget::resolutionChanged(int index)
{
    // An empty selection has no factor to apply. The scene needs no test here, unlike in the on_
    // slots, because bindDrawing hooks this method up with a scene bound.
    if (index < 0)
        return;
    const int factor = m_ui->comboBoxResolution->itemData(index).toInt();
    // A finer grid has many more cells to blur.
    if (factor < m_scene->resolution())
        m_ui->spinBoxGaussRadius->setValue(UnblurredRadius);
    // Comes after the radius, so that the finer grid does not start with the old blur. Going from
    // factor 4 to 2 takes the radius down to 1 first; going from 2 to 4 leaves it alone.
    m_scene->setResolution(factor);
}

void ZHistogramControlWidget::on_buttonReset_clicked()
{
    if (m_scene)
        m_scene->reset();
}

void ZHistogramControlWidget::on_checkBoxFreqAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZFrequencyRasterAxis>(m_scene->histogramWidget(), checked);
}

void ZHistogramControlWidget::on_checkBoxValueAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZMeasurementRasterAxis>(m_scene->histogramWidget(), checked);
}

#include "moc_zhistogramcontrolwidget.cpp"
