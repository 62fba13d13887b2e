/*
 * Connects a limits scene with the form and keeps the list of limits in step with the data
 * manager. setTarget binds the evaluation settings, the bars, the countdown and the axes; most
 * edits there are pushed as commands, while the choice of limit, the countdown, auto scale and
 * reset call the scene directly. The list has two sources of change, a reload of the limit data
 * and a new limit in the scene, and with a scene bound both end in showLimit. The list is refilled
 * and set with its signals blocked, as a signal from it would change the scene's limit.
 */
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "ui_zlimitscontrolwidget.h"

#include "core/processing/limits/zlimit.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/axes/zmanualrasteraxis.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"
#include "graphics/views/limits/zlimitcommands.h"
#include "gui/editors/limits/zlimiteditorwindow.h"
#include "gui/panels/zviewcontrols.h"

#include <QEvent>

#include <algorithm>

using namespace ZLimitCommands;

namespace {

using Scene = ZGraphicsLimitScene;

// The entry that stands for no limit is added ahead of the names, so the first real limit has
// index 1.
constexpr int NoLimitIndex = 0;

// A function and not a constant, so that each call translates into the language of the moment.
QString noLimitText()
{
    return ZLimitsControlWidget::tr("No limit selected");
}

// This test and the next pick the axes both for showing their state and for switching them, so a
// check box reads and writes the same axes.
bool isPercentAxis(const ZGenericRasterAxis *axis)
{
    return axis->alignment().testFlag(Qt::AlignBottom);
}

// The side alone does not decide here: an axis on the left counts only if it is a
// ZManualRasterAxis.
bool isBarNameAxis(const ZGenericRasterAxis *axis)
{
    return qobject_cast<const ZManualRasterAxis *>(axis) && axis->alignment().testFlag(Qt::AlignLeft);
}

} // namespace

ZLimitsControlWidget::ZLimitsControlWidget(QWidget *parent)
    : ZScenePanel(parent, Qt::blue)
    , m_ui(std::make_unique<Ui::ZLimitsControlWidget>())
{
    m_ui->setupUi(this);
    m_ui->spinBoxTimeFrame->setRange(Scene::MinimumTimeFrame, Scene::MaximumTimeFrame);
    m_ui->spinBoxNumMarker->setRange(1, Scene::MaximumPeakCount);
    m_ui->spinBoxLinearScale->setRange(Scene::MinimumScale, Scene::MaximumScale);
    // The boxes have their final ranges by now; a slider matched earlier would have met those of
    // the form.
    ZPanel::matchSlider(m_ui->sliderTimeFrame, m_ui->spinBoxTimeFrame);
    ZPanel::matchSlider(m_ui->sliderLinearScale, m_ui->spinBoxLinearScale);

    resetLimits();
    // With no scene, resetLimits looks for the text that the form had shown, which may give no
    // entry at all. This settles on the first one.
    ZPanel::setSilently(m_ui->comboBoxLimit, NoLimitIndex);
    connect(ZDataManager::instance(), &ZDataManager::limitDataChanged, this, &ZLimitsControlWidget::resetLimits);
    setDisabled(true);
}

ZLimitsControlWidget::~ZLimitsControlWidget()
{
    Scene *scene = m_scene.get();
    // The binding goes first. Otherwise the limitChanged that follows from taking the limit away
    // could still call showLimit on a panel in destruction.
    m_scene.reset();
    if (scene)
        scene->setLimit(nullptr);
}

bool ZLimitsControlWidget::setTarget(QObject *object)
{
    auto *scene = qobject_cast<Scene *>(object);
    if (object && !scene)
        return false;

    // Reached with a scene or with null. Null leaves the panel unbound and disabled, yet counts as
    // success.
    m_scene.reset(scene);
    if (scene) {
        bindEvaluation();
        bindBars();
        bindCountDown();
        ZPanel::mirrorAxesVisible(m_scene, scene->widget(), m_ui->checkBoxValue1Axis, isPercentAxis);
        ZPanel::mirrorAxesVisible(m_scene, scene->widget(), m_ui->checkBoxValue2Axis, isBarNameAxis);
    }
    setEnabled(scene);
    return true;
}

QString ZLimitsControlWidget::activationToolTip()
{
    return tr("Create a Limits View to enable this control");
}

void ZLimitsControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // This entry is added in code, so retranslateUi does not know it.
        m_ui->comboBoxLimit->setItemText(NoLimitIndex, noLimitText());
    }
}

void ZLimitsControlWidget::bindEvaluation()
{
    Scene *scene = m_scene.get();
    m_scene.track(scene, &Scene::limitChanged, [this] { showLimit(); });
    m_scene.mirror(scene, &Scene::peakCount, &Scene::peakCountChanged, m_ui->spinBoxNumMarker);
    // What the box shows is what the view sums, from the click on: as the time frame beside it.
    m_scene.onEdit([scene](double count) { ZPanel::push<SetPeakCount>(scene, int(count)); }, m_ui->spinBoxNumMarker);
    m_scene.mirror(scene, &Scene::timeFrame, &Scene::timeFrameChanged, m_ui->spinBoxTimeFrame, m_ui->sliderTimeFrame);
    // The controls report a double while the command takes whole seconds, so the fraction is cut
    // off: 6.9 becomes 6.
    m_scene.onEdit([scene](double seconds) { ZPanel::push<SetTimeFrame>(scene, int(seconds)); }, m_ui->spinBoxTimeFrame,
                   m_ui->sliderTimeFrame);
}

void ZLimitsControlWidget::bindBars()
{
    Scene *scene = m_scene.get();
    m_scene.linkUndoably<SetEnableCurrent>(scene, &Scene::isEnabledCurrent, &Scene::currentEnabled,
                                           m_ui->checkBoxCurrent);
    m_scene.linkUndoably<SetEnableAverage>(scene, &Scene::isEnabledAverage, &Scene::averageEnabled,
                                           m_ui->checkBoxAverage);
    m_scene.linkUndoably<SetEnableMaximum>(scene, &Scene::isEnabledMaximum, &Scene::maximumEnabled,
                                           m_ui->checkBoxMaximum);
    m_scene.linkUndoably<SetEnableMaximumAverage>(scene, &Scene::isEnabledMaximumAverage, &Scene::maximumAverageEnabled,
                                                  m_ui->checkBoxMaximumAverage);
    m_scene.linkUndoably<SetEnableMaximumAbsolute>(scene, &Scene::isEnabledMaximumAbsolute,
                                                   &Scene::maximumAbsoluteEnabled, m_ui->checkBoxMaximumAbsolute);
    m_scene.linkUndoably<SetScale>(scene, &Scene::scale, &Scene::scaleChanged, m_ui->spinBoxLinearScale,
                                   m_ui->sliderLinearScale);
    m_scene.linkUndoably<SetEnableLogarithmicScaling>(scene, &Scene::isLogarithmicScalingEnabled,
                                                      &Scene::logarithmicScalingEnabled, m_ui->checkBoxLogScaling);
}

void ZLimitsControlWidget::bindCountDown()
{
    const QTime remaining = m_scene->countDown();
    // An invalid time means that no countdown is running. The box is set silently, because its
    // toggled slot would start or stop the countdown of the scene just being bound.
    m_ui->checkBoxEnableCountDown->setSilently(remaining.isValid());
    m_ui->timeEditCountDown->setDisabled(remaining.isValid());
    // QTimeEdit ignores an invalid time and would go on showing that of the former scene, so 0:00
    // stands in for it.
    countDownTick(remaining.isValid() ? remaining : QTime(0, 0));
    // Handing the connection to m_scene ends it with the binding; otherwise a former scene would
    // keep ticking into this panel.
    m_scene << connect(m_scene.get(), &Scene::countDownTick, this, &ZLimitsControlWidget::countDownTick);
}

void ZLimitsControlWidget::countDownTick(QTime time)
{
    m_ui->timeEditCountDown->setTime(time);
}

void ZLimitsControlWidget::resetLimits()
{
    QComboBox *box = m_ui->comboBoxLimit;
    // Emptying and refilling the list moves its current index to -1 and then to 0. Unblocked,
    // either would reach on_comboBoxLimit_currentIndexChanged and take the limit away from the
    // scene.
    const QSignalBlocker blocker(box);
    // Has to be read before clear, as it is the only record of the choice while no scene is bound.
    const QString shown = box->currentText();
    box->clear();
    box->addItem(noLimitText());
    box->addItems(ZDataManager::instance()->getLimitNames());

    // The scene takes the reloaded limit of the same name by itself, before or after this.
    if (m_scene)
        showLimit();
    else
        box->setCurrentIndex(box->findText(shown));
}

void ZLimitsControlWidget::showLimit()
{
    const int index = m_scene->limit() ? m_ui->comboBoxLimit->findText(m_scene->limitName()) : NoLimitIndex;
    // A limit whose name is not listed gives -1, and max turns that into 0. The list then reads as
    // if there were no limit, but the scene keeps its own, since the list is set silently.
    ZPanel::setSilently(m_ui->comboBoxLimit, std::max(index, NoLimitIndex));
}

void ZLimitsControlWidget::on_comboBoxLimit_currentIndexChanged(int index)
{
    if (!m_scene)
        return;
    // Both 0 and the -1 of an empty selection take the limit away.
    if (index > NoLimitIndex)
        m_scene->setLimitByName(m_ui->comboBoxLimit->itemText(index));
    else
        m_scene->setLimit(nullptr);
}

void ZLimitsControlWidget::on_buttonExecuteLimitEditor_clicked()
{
    // The window has no parent, so it can outlive the panel and deletes itself once closed. Each
    // click opens another one.
    auto *editor = new ZLimitEditorWindow;
    connect(editor, &ZLimitEditorWindow::closed, editor, &QObject::deleteLater);
    editor->show();
}

void ZLimitsControlWidget::on_checkBoxValue1Axis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible(m_scene->widget(), checked, isPercentAxis);
}

void ZLimitsControlWidget::on_checkBoxValue2Axis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible(m_scene->widget(), checked, isBarNameAxis);
}

void ZLimitsControlWidget::on_checkBoxEnableCountDown_toggled(bool checked)
{
    // A default QTime is invalid, which is how the scene is told to stop, and how bindCountDown
    // recognises a countdown that is off.
    if (m_scene)
        m_scene->setCountDown(checked ? m_ui->timeEditCountDown->time() : QTime());
}

void ZLimitsControlWidget::on_buttonAutoScale_clicked()
{
    if (m_scene)
        m_scene->autoScale();
}

void ZLimitsControlWidget::on_buttonReset_clicked()
{
    if (m_scene)
        m_scene->reset();
}

#include "moc_zlimitscontrolwidget.cpp"
