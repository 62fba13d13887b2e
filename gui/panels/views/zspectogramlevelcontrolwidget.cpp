/*
 * Shows and edits the level settings of whichever scene the surrounding panel passes in.
 * setSpectrogram drops the old binding and makes the new one, in which scene signals update the
 * controls and edits are mostly pushed as commands. The scene's dynamic appears twice, in the
 * dynamic row and as the full scale of a linear unit, so a change from either side shows in both.
 * Which rows are visible is a set of bits in m_features, and the unit can swap the decibel rows
 * for the linear ones without touching the other bits.
 */
#include "gui/panels/views/zspectogramlevelcontrolwidget.h"
#include "ui_zspectogramlevelcontrolwidget.h"

#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zspectogramcommands.h"

#include <QEvent>

using namespace ZSpectogramCommand;

namespace {

using Scene = ZGraphicsScene;

constexpr double MinimumFullScale = 1.0;
constexpr double MaximumFullScale = 5000.0;
constexpr double InitialFullScale = 100.0;

} // namespace

ZSpectogramLevelControlWidget::ZSpectogramLevelControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ZSpectogramLevelControlWidget>())
{
    m_ui->setupUi(this);
    setFeatures(DefaultFeatures);

    ZPanel::matchSlider(m_ui->sliderReference, m_ui->spinBoxReference);
    ZPanel::matchSlider(m_ui->sliderDynamic, m_ui->spinBoxDynamic);
    ZPanel::matchSlider(m_ui->sliderNoise, m_ui->spinBoxNoise);
    ZPanel::matchSlider(m_ui->sliderCompression, m_ui->spinBoxCompression);
    // The range and the first value are set before the connection below, so they do not run
    // onScalingChanged.
    m_ui->sliderScaling->setMaximum(MaximumFullScale);
    m_ui->sliderScaling->setMinimum(MinimumFullScale);
    m_ui->sliderScaling->setSilently(InitialFullScale);

    // Made once and not per scene, unlike the other bindings, so onScalingChanged has to cope with
    // having no scene.
    connect(m_ui->sliderScaling, &ZDoubleSlider::valueChanged, this, &ZSpectogramLevelControlWidget::onScalingChanged);
}

ZSpectogramLevelControlWidget::~ZSpectogramLevelControlWidget() = default;

void ZSpectogramLevelControlWidget::setSpectrogram(ZGraphicsScene *spectogram, bool enableControlSwitching)
{
    m_scene.reset(spectogram);
    // Without a scene the controls keep the values and rows they last showed.
    if (!spectogram)
        return;

    bindLevels();
    bindLinearScale();
    if (enableControlSwitching)
        m_scene.track(spectogram, &Scene::measureUnitChanged, [this] { measureUnitChanged(m_scene->measureUnit()); });
}

void ZSpectogramLevelControlWidget::setFeatures(int features)
{
    const auto show = [features](Feature feature, std::initializer_list<QWidget *> widgets) {
        // Each call passes a single bit, so the test is the same for all the widgets of a row.
        for (QWidget *widget : widgets)
            widget->setVisible(features & feature);
    };
    show(DynamicRow, {m_ui->labelDynamic, m_ui->spinBoxDynamic, m_ui->sliderDynamic});
    show(ReferenceRow, {m_ui->labelReference, m_ui->spinBoxReference, m_ui->sliderReference});
    show(CompressionRow, {m_ui->labelCompression, m_ui->spinBoxCompression, m_ui->sliderCompression});
    show(NoiseRow, {m_ui->labelNoise, m_ui->spinBoxNoise, m_ui->sliderNoise});
    show(AdjustButton, {m_ui->buttonAdjustLevel});
    show(AutoAdjustBox, {m_ui->checkBoxAutoAdjust});
    show(ScalingRow, {m_ui->labelScalingStatic, m_ui->labelScaling, m_ui->sliderScaling});
    show(UnitPrefixRow, {m_ui->labelUnitStatic, m_ui->labelUnit, m_ui->sliderUnit});
    // Remembered because the two switches below start from it.
    m_features = features;
}

void ZSpectogramLevelControlWidget::switchToReferenceDynamic()
{
    // Starting from the linear set 0xD8, this clears 0xC0 and adds 0x23, which gives the default
    // 0x3B. The bits 0x18 of the adjust button and the auto adjust box survive.
    setFeatures((m_features & ~LinearRows) | DecibelRows);
}

void ZSpectogramLevelControlWidget::switchToUnitScaling()
{
    setFeatures((m_features & ~DecibelRows) | LinearRows);
}

void ZSpectogramLevelControlWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The form marks the unit suffixes as untranslatable, so they stay as they are.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZSpectogramLevelControlWidget::bindLevels()
{
    Scene *scene = m_scene.get();
    m_scene.linkUndoably<SetReference>(scene, &Scene::reference, &Scene::referenceChanged, m_ui->spinBoxReference,
                                       m_ui->sliderReference);
    m_scene.linkUndoably<SetDynamic>(scene, &Scene::dynamic, &Scene::dynamicChanged, m_ui->spinBoxDynamic,
                                     m_ui->sliderDynamic);
    m_scene.linkUndoably<SetNoise>(scene, &Scene::noise, &Scene::noiseChanged, m_ui->spinBoxNoise, m_ui->sliderNoise);
    m_scene.linkUndoably<SetEnableAutoAdjustLevel>(scene, &Scene::isAutoAdjustLevel, &Scene::autoAdjustLevelChanged,
                                                   m_ui->checkBoxAutoAdjust);
    // The connection belongs to the binding. If it outlived a change of scene, one click would
    // adjust the old scene as well as the new one.
    m_scene << connect(m_ui->buttonAdjustLevel, &QAbstractButton::clicked, scene,
                       [scene] { ZPanel::push<AdjustLevel>(scene); });
}

void ZSpectogramLevelControlWidget::bindLinearScale()
{
    // Bound even if the linear rows are hidden, so their values are right when switchToUnitScaling
    // shows them.
    m_scene.track(m_scene.get(), &Scene::dynamicChanged, [this] { dynamicChanged(m_scene->dynamic()); });
    m_scene.track(m_scene.get(), &Scene::unitScalingChanged, [this] { unitScaleChanged(); });
    m_scene.applyOnEdit(m_scene.get(), &Scene::setUnitScaleById, m_ui->sliderUnit);
}

void ZSpectogramLevelControlWidget::onScalingChanged(double fullScale)
{
    if (!m_scene) {
        // With no scene there is no dynamicChanged to update the label, so it is done here, in
        // whole numbers: 99.9 shows as 99.
        m_ui->labelScaling->setNum(int(fullScale));
        return;
    }
    // A full scale of 250 becomes a reference of 0 and a dynamic of 250, pushed as two commands.
    // The label is not set here; it follows from the scene's dynamicChanged.
    ZPanel::push<SetReference>(m_scene.get(), 0.0);
    ZPanel::push<SetDynamic>(m_scene.get(), fullScale);
}

void ZSpectogramLevelControlWidget::measureUnitChanged(const emu_entry *unit)
{
    // With no unit there is nothing to decide by, so the rows stay as they are.
    if (!unit)
        return;
    if (unit->isLinear()) {
        switchToUnitScaling();
        return;
    }

    switchToReferenceDynamic();
    // The box puts its suffix right behind the number, hence the leading space: a unit named dBm
    // makes -50 read "-50 dBm".
    const QString suffix = QLatin1Char(' ') + unit->name.toString();
    m_ui->spinBoxReference->setSuffix(suffix);
    m_ui->spinBoxNoise->setSuffix(suffix);
}

void ZSpectogramLevelControlWidget::dynamicChanged(double dynamic)
{
    // A plain setValue could run onScalingChanged, which would push a reference of 0 onto a scene
    // where just the dynamic had changed.
    ZPanel::follow(m_ui->sliderScaling, dynamic);
    // Takes the scene's value and not the slider's, whose range ends at 5000.
    m_ui->labelScaling->setNum(dynamic);
}

void ZSpectogramLevelControlWidget::unitScaleChanged()
{
    const int row = m_scene->unitScaleId();
    // A negative id names no row of the table, so the slider and its label keep what they show.
    if (row < 0)
        return;
    // The same number is the slider's position and the row in EMSI_TABLE_UNIT, so the slider's
    // steps and the table have to keep the same order.
    ZPanel::setSilently(m_ui->sliderUnit, row);
    m_ui->labelUnit->setText(EMSI_TABLE_UNIT[size_t(row)].name.toString());
}

#include "moc_zspectogramlevelcontrolwidget.cpp"
