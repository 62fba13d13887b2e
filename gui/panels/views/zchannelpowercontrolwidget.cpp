/*
 * Connects the switches of a panel to the scene of a channel power graph. setTarget() binds a
 * scene and then links channel type, traces, value mode and axes to its widget, handing the links
 * to m_scene. The slots of the axis boxes carry the user's clicks to the graph. When the channel
 * data changes, resetChannelInfoRoot() detaches graph and model from the old nodes before the
 * model gets its root again.
 */
#include "gui/panels/views/zchannelpowercontrolwidget.h"
#include "ui_zchannelpowercontrolwidget.h"

#include "core/processing/ztrace.h"
#include "data/channels/zchannelinfomodel.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "gui/panels/zviewcontrols.h"

#include <QEvent>

namespace {

using Graph = ZGraphicsChannelPowerWidget;
using Scene = ZGraphicsChannelPowerScene;

/// The graph's channel type, with both kinds of channel taken as one.
ZChannelInfo::RangeType selectionOf(const Graph *graph)
{
    // One shared bit with ExpandedChannel is enough to count as it, so radioDisplayChannels stands
    // for either kind. Any other type is returned unchanged.
    const ZChannelInfo::RangeType type = graph->currentChannelType();
    return (type & ZChannelInfo::ExpandedChannel) ? ZChannelInfo::ExpandedChannel : type;
}

} // namespace

ZChannelPowerControlWidget::ZChannelPowerControlWidget(QWidget *parent)
    : ZScenePanel(parent, Qt::cyan)
    , m_ui(std::make_unique<Ui::ZChannelPowerControlWidget>())
    , m_channelModel(new ZChannelInfoModel(this, ZDataManager::instance()->getChannelInfoRoot()))
{
    m_ui->setupUi(this);
    // With the panel as receiver, the connection ends when the panel is destroyed, although the
    // data manager may live on.
    connect(ZDataManager::instance(), &ZDataManager::channelInfoDataChanged, this,
            &ZChannelPowerControlWidget::resetChannelInfoRoot);
}

ZChannelPowerControlWidget::~ZChannelPowerControlWidget() = default;

bool ZChannelPowerControlWidget::setTarget(QObject *object)
{
    auto *scene = qobject_cast<Scene *>(object);
    // An object of another type changes nothing, and the present binding stays. Null passes this
    // test and unbinds the panel.
    if (object && !scene)
        return target();

    // Has to come before the bind functions, which take the scene and its widget from m_scene
    // without a null check.
    m_scene.reset(scene);
    if (scene) {
        bindChannelType();
        bindTraces();
        bindMode();
        ZPanel::mirrorAxesVisible<ZFrequencyRasterAxis>(m_scene, scene->widget(), m_ui->checkBoxFreqAxis);
        ZPanel::mirrorAxesVisible<ZMeasurementRasterAxis>(m_scene, scene->widget(), m_ui->checkBoxValueAxis);
    }
    // Outside the condition, so that the level controls also learn of a null scene.
    m_ui->levelControls->setSpectrogram(scene, true);
    return scene;
}

void ZChannelPowerControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZChannelPowerControlWidget::bindChannelType()
{
    // selectionOf() stands in for the graph's own getter, because the graph can report a channel
    // type that has no radio button of its own.
    ZPanel::linkChoice<ZChannelInfo::RangeType>(m_scene, m_scene->widget(), selectionOf, &Graph::channelTypeChanged,
                                                &Graph::selectChannelType,
                                                {{m_ui->radioDisplayChannels, ZChannelInfo::ExpandedChannel},
                                                 {m_ui->radioDisplayProviders, ZChannelInfo::Provider}});
}

void ZChannelPowerControlWidget::bindTraces()
{
    bindTrace(ZTrace::Maximum, m_ui->checkTraceMax, m_ui->checkBackgroundMax, m_ui->buttonResetMax);
    // The current trace passes no reset button, so bindTrace() makes no reset connection for it.
    bindTrace(ZTrace::Current, m_ui->checkTraceCurrent, m_ui->checkBackgroundCurrent);
    bindTrace(ZTrace::Average, m_ui->checkTraceAverage, m_ui->checkBackgroundAverage, m_ui->buttonResetAverage);
    bindTrace(ZTrace::Minimum, m_ui->checkTraceMin, m_ui->checkBackgroundMin, m_ui->buttonResetMin);
}

void ZChannelPowerControlWidget::bindTrace(int traceId, QAbstractButton *bars, QAbstractButton *line,
                                           QAbstractButton *reset)
{
    Graph *graph = m_scene->widget();
    // The switches have no signal, and a session sets them.
    m_scene.track(m_scene.get(), &ZGraphicsScene::sessionRestored, [=] {
        ZPanel::setSilently(bars, graph->isTraceEnabled(traceId));
        ZPanel::setSilently(line, graph->isTraceLineEnabled(traceId));
    });
    // setTraceEnabled() takes both states at once, so an edit of either switch also sends that of
    // the other.
    m_scene.onEdit([=] { graph->setTraceEnabled(traceId, bars->isChecked(), line->isChecked()); }, bars, line);
    // The graph is the context of the connection, so the lambda is not called once the graph has
    // been destroyed.
    if (reset)
        m_scene << connect(reset, &QAbstractButton::clicked, graph, [=] { graph->resetTrace(traceId); });
}

void ZChannelPowerControlWidget::bindMode()
{
    // Each radio button stands for one value mode; a new mode needs its own button and a pair
    // here.
    ZPanel::linkChoice<Graph::ValueMode>(m_scene, m_scene->widget(), &Graph::mode, &Graph::modeChanged, &Graph::setMode,
                                         {{m_ui->radioModePeaks, Graph::AbsolutePeaks},
                                          {m_ui->radioModeAverage, Graph::SimpleAverage},
                                          {m_ui->radioModeWeighted, Graph::WeightedAverage},
                                          {m_ui->radioModeAgilent, Graph::ChannelPower}});
}

void ZChannelPowerControlWidget::resetChannelInfoRoot()
{
    // The graph may still show a node of the old data, so it lets go before the model is reset.
    // Without a scene only the model needs resetting.
    if (m_scene)
        m_scene->widget()->setChannelInfo(nullptr);
    // The root is the same as before, which alone would not make the model forget the deleted nodes.
    m_channelModel->setModelRoot(nullptr);
    m_channelModel->setModelRoot(ZDataManager::instance()->getChannelInfoRoot());
}

void ZChannelPowerControlWidget::on_checkBoxFreqAxis_toggled(bool checked)
{
    // The box can be toggled while no scene is bound, and there is then no widget to pass the
    // state to.
    if (m_scene)
        ZPanel::setAxesVisible<ZFrequencyRasterAxis>(m_scene->widget(), checked);
}

void ZChannelPowerControlWidget::on_checkBoxValueAxis_toggled(bool checked)
{
    if (m_scene)
        ZPanel::setAxesVisible<ZMeasurementRasterAxis>(m_scene->widget(), checked);
}

#include "moc_zchannelpowercontrolwidget.cpp"
