/*
 * Builds two groups of tabbed docks, with one panel in each dock, and keeps track of which object
 * each panel controls. The constructor makes the panels and passes them through addDock(), which
 * puts a panel in a scroll area under a hint line and enters it in m_entries. Later, offer() and
 * withdraw() walk that list to bind and unbind targets. A hint follows the enabled state of its
 * panel by itself, so binding needs no call to it.
 */
#include "host/desktop/panels.h"

#include "gui/gps/zpositionwidget.h"
#include "gui/panels/calibration/zcalibrationcontrolwidget.h"
#include "gui/panels/demodulation/zdemodcontrolwidget.h"
#include "gui/panels/result/zresultcontrolwidget.h"
#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "gui/panels/sweep/zsweepcontrolwidget.h"
#include "gui/panels/views/zchannelpowercontrolwidget.h"
#include "gui/panels/views/zdaylogcontrolwidget.h"
#include "gui/panels/views/zhistogramcontrolwidget.h"
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "gui/panels/views/zwaterfallcontrolwidget.h"
#include "gui/widgets/ztitlebar.h"
#include "gui/widgets/zundocontrolwidget.h"

#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

/// Lets a panel be higher than the window, and keeps it wide enough to be read.
class PanelArea : public QScrollArea
{
public:
    explicit PanelArea(QWidget *panel)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(panel);
    }

    QSize sizeHint() const override
    {
        // The hint of QScrollArea itself is bounded by the font size and could cut a wide panel
        // off at the side. The width of the vertical bar is added so that the panel keeps its
        // minimum width when the bar appears.
        return widget()->minimumSizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }
};

/// Says above a disabled panel what makes it usable, as its tool tip does for the mouse.
class ActivationHint : public QLabel
{
public:
    explicit ActivationHint(ZControllerWidget *panel)
        : m_panel(panel)
    {
        setObjectName(QStringLiteral("activationHint"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setMargin(fontMetrics().height() / 2);
        setFrameShape(QFrame::StyledPanel);
        // Also QWidget::setEnabled() changes the state, which changeEnabled() does not follow. A panel that stays
        // disabled only emits changeEnabled(), and may give another reason, as when a replay follows no device.
        panel->installEventFilter(this);
        connect(panel, &ZControllerWidget::changeEnabled, this, [this] { refresh(); });
        refresh();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter only watches: the base class returns false, so the panel still gets the
        // event.
        if (watched == m_panel && event->type() == QEvent::EnabledChange)
            refresh();
        return QLabel::eventFilter(watched, event);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            refresh();
    }

private:
    void refresh()
    {
        setText(m_panel->isEnabled() ? QString() : m_panel->activationToolTip());
        // The text is empty for a usable panel, and for a disabled one that gives no reason. In
        // both cases the hidden label takes no room in the layout.
        setVisible(!text().isEmpty());
    }

    ZControllerWidget *const m_panel;
};

} // namespace

Panels::Panels(QMainWindow *window, QMenu *menu)
    : QObject(window)
{
    const auto addTabs = [&](Qt::DockWidgetArea area, std::initializer_list<ZControllerWidget *> panels) {
        QDockWidget *first = nullptr;
        for (ZControllerWidget *panel : panels) {
            QDockWidget *dock = addDock(window, panel);
            menu->addAction(dock->toggleViewAction());
            window->addDockWidget(area, dock);
            if (first)
                window->tabifyDockWidget(first, dock);
            else
                first = dock;
        }
        if (first)
            first->raise();
    };

    m_calibration = new ZCalibrationControlWidget;
    window->setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    addTabs(Qt::LeftDockWidgetArea, {new ZSweepControlWidget, new ZResultControlWidget, m_calibration,
                                     new ZDemodControlWidget, new ZPositionWidget, new ZUndoControlWidget});
    menu->addSeparator();
    m_spectrum = new ZSpectrumControlWidget;
    window->setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    addTabs(Qt::RightDockWidgetArea,
            {m_spectrum, new ZWaterfallControlWidget, new ZHistogramControlWidget, new ZDaylogControlWidget,
             new ZLimitsControlWidget, new ZChannelPowerControlWidget});
}

// The latest offer wins: after offer(A) and offer(B), a panel that accepts both is bound to B, and
// withdraw(A) leaves it there. A panel whose setTarget() returns false keeps its old entry.
void Panels::offer(QObject *target)
{
    for (Entry &entry : m_entries) {
        if (entry.target != target && entry.panel->canControl(target) && entry.panel->setTarget(target))
            entry.target = target;
    }
}

void Panels::withdraw(QObject *target)
{
    for (Entry &entry : m_entries) {
        if (entry.target == target) {
            entry.target = nullptr;
            entry.panel->setTarget(nullptr);
        }
    }
}

QDockWidget *Panels::addDock(QMainWindow *window, ZControllerWidget *panel)
{
    auto *dock = new QDockWidget(panel->windowTitle(), window);
    // QMainWindow saves and restores docks by object name, so the name has to be unique and the
    // same in each run. The class name serves for that as long as no class has two panels here.
    dock->setObjectName(QLatin1String(panel->metaObject()->className()) + QLatin1String("Dock"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ActivationHint(panel));
    layout->addWidget(new PanelArea(panel), 1);
    dock->setWidget(content);
    auto *titlebar = new ZDockWidgetTitlebar(dock);
    dock->setTitleBarWidget(titlebar);

    connect(panel, &ZControllerWidget::changeEnabled, titlebar, &ZTitlebar::setActive);
    connect(panel, &QWidget::windowTitleChanged, dock, &QWidget::setWindowTitle);
    connect(panel, &QWidget::windowTitleChanged, titlebar, &QWidget::setWindowTitle);
    // The connections above tell only of later changes, so the title bar gets its first state
    // here.
    titlebar->setActive(panel->isEnabled());
    m_entries.append({panel});
    return dock;
}

#include "moc_panels.cpp"
