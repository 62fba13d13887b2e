/*
 * Couples the form's controls with one daylog scene at a time. setTarget swaps the scene and
 * connects the way from scene to controls, while the on_ slots carry the user's input back.
 * setupUi connects those slots by their names, once for the panel's lifetime, so they can fire
 * while no scene is bound and have to test m_scene first. The level rows are left to the embedded
 * level control, which gets the same scene.
 */
#include "gui/panels/views/zdaylogcontrolwidget.h"
#include "ui_zdaylogcontrolwidget.h"

#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/axes/ztimerasteraxis.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/daylog/zgraphicsdaylogwidget.h"
#include "gui/panels/zviewcontrols.h"

#include <QEvent>

#include <algorithm>
#include <array>
#include <chrono>

using namespace std::chrono_literals;

namespace {

using Level = ZSpectogramLevelControlWidget;
using Scene = ZGraphicsDaylogScene;

/// The entries of the form's list.
constexpr std::array<std::chrono::minutes, 12> TimeSpans = {1min, 6min, 12min, 30min, 1h,  2h,
                                                            3h,   6h,   8h,    12h,   16h, 24h};

/// The entry with as many whole minutes, or else the first.
int indexOfSpan(int seconds)
{
    // Rounds down before the search: 90 s counts as 1 min and gives index 0, 3600 s gives index 4.
    // A span of 420 s has no entry and falls back to 0.
    const auto minutes = std::chrono::floor<std::chrono::minutes>(std::chrono::seconds(seconds));
    const auto span = std::find(TimeSpans.begin(), TimeSpans.end(), minutes);
    return span == TimeSpans.end() ? 0 : int(span - TimeSpans.begin());
}

int secondsOfSpan(int index)
{
    // An index outside the list, such as the -1 of an empty selection, stands for the first entry
    // and gives 60 s.
    const bool listed = index >= 0 && index < int(TimeSpans.size());
    return int(std::chrono::seconds(TimeSpans[listed ? size_t(index) : 0]).count());
}

} // namespace

ZDaylogControlWidget::ZDaylogControlWidget(QWidget *parent)
    : ZScenePanel(parent, Qt::yellow)
    , m_ui(std::make_unique<Ui::ZDaylogControlWidget>())
{
    m_ui->setupUi(this);
    m_ui->levelControl->setFeatures(Level::DynamicRow | Level::ReferenceRow | Level::AdjustButton);
    setDisabled(true);
}

// Defaulted here because the header merely declares the Ui class, and unique_ptr needs the
// complete type to delete it.
ZDaylogControlWidget::~ZDaylogControlWidget() = default;

bool ZDaylogControlWidget::setTarget(QObject *object)
{
    auto *scene = qobject_cast<Scene *>(object);
    // Null passes this test, since it has to reach the reset below to unbind the panel.
    if (object && !scene)
        return target();

    m_scene.reset(scene);
    if (scene) {
        // Set silently, so that showing a scene's unlisted 420 s as the first entry does not write
        // 60 s back to it.
        m_scene.track(scene, &Scene::secondsChanged,
                      [this] { ZPanel::setSilently(m_ui->timespan, indexOfSpan(m_scene->seconds())); });
        m_scene.link(scene, &Scene::filledGraph, &Scene::filledGraphChanged, &Scene::setFilledGraph, m_ui->checkFilled);
        ZPanel::mirrorAxesVisible<ZTimeRasterAxis>(m_scene, scene->daylogWidget(), m_ui->checkBoxTimeAxis);
        ZPanel::mirrorAxesVisible<ZMeasurementRasterAxis>(m_scene, scene->daylogWidget(), m_ui->checkBoxValueAxis);
    }
    // Called for null as well, which detaches the level rows from the former scene.
    m_ui->levelControl->setSpectrogram(scene, true);
    setEnabled(scene);
    return scene;
}

QString ZDaylogControlWidget::activationToolTip()
{
    return tr("Create a Daylog View to enable this control");
}

void ZDaylogControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZDaylogControlWidget::on_timespan_currentIndexChanged(int index)
{
    if (m_scene)
        m_scene->setSeconds(secondsOfSpan(index));
}

void ZDaylogControlWidget::on_buttonReset_clicked()
{
    if (m_scene)
        m_scene->reset();
}

void ZDaylogControlWidget::on_checkBoxTimeAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZTimeRasterAxis>(m_scene->daylogWidget(), checked);
}

void ZDaylogControlWidget::on_checkBoxValueAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZMeasurementRasterAxis>(m_scene->daylogWidget(), checked);
}

#include "moc_zdaylogcontrolwidget.cpp"
