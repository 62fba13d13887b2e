#include "gui/widgets/zswitchtoolbutton.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <QToolBar>

namespace {

struct TimeUnit
{
    char letter;
    int paddedWidth;
    qint64 milliseconds;
    char largerUnit;
    int perLargerUnit;
    int refreshIntervalMs;
};

// The finest unit comes first.
constexpr TimeUnit TimeUnits[] = {
    {'Z', 3, 1, 'S', 1000, 5},
    {'S', 2, 1000, 'M', 60, 500},
    {'M', 2, 60'000, 'H', 60, 10'000},
    {'H', 2, 3'600'000, 0, 0, 60'000},
};

/// 0 when the format shows no time.
int refreshInterval(const QString &format)
{
    for (const TimeUnit &unit : TimeUnits) {
        if (format.contains(QLatin1Char(unit.letter)))
            return unit.refreshIntervalMs;
    }
    return 0;
}

} // namespace

ZSwitchToolButton::ZSwitchToolButton(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ZSwitchToolButton::onClick);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ZSwitchToolButton::updateDuration);
}

void ZSwitchToolButton::setPressAction(QAction *action)
{
    const bool due = !m_currentAction || m_currentAction == m_pressAction;
    replaceAction(m_pressAction, action);
    if (due)
        setCurrentAction(action);
}

void ZSwitchToolButton::setReleaseAction(QAction *action)
{
    const bool due = m_currentAction == m_releaseAction;
    replaceAction(m_releaseAction, action);
    if (due)
        setCurrentAction(action);
}

void ZSwitchToolButton::setCurrentAction(QAction *action)
{
    setEnabled(action);
    if (!action)
        return;

    action->setEnabled(true);
    setIcon(action->icon());
    setToolTip(action->toolTip());
    setStatusTip(action->statusTip());
    setFont(action->font());
    adoptParentStyle();
    if (m_currentAction != action) {
        if (m_currentAction)
            m_currentAction->setEnabled(false);
        m_currentAction = action;
        m_sinceSwitch.start();
    }
    updateDuration();
}

void ZSwitchToolButton::setPressedDurationFormat(const QString &format)
{
    m_durationFormat = format;
    if (const int interval = refreshInterval(format))
        m_refreshTimer.setInterval(interval);
    else
        m_refreshTimer.stop();
}

QString ZSwitchToolButton::formatDuration(QString format, qint64 milliseconds)
{
    for (const TimeUnit &unit : TimeUnits) {
        const QChar letter = QLatin1Char(unit.letter);
        qint64 count = milliseconds / unit.milliseconds;
        if (unit.largerUnit && format.contains(QLatin1Char(unit.largerUnit)))
            count %= unit.perLargerUnit;
        const QString digits = QString::number(count);
        format.replace(QString(unit.paddedWidth, letter), digits.rightJustified(unit.paddedWidth, QLatin1Char('0')));
        format.replace(QRegularExpression(letter + QStringLiteral("+")), digits);
    }
    return format;
}

void ZSwitchToolButton::onClick()
{
    if (m_currentAction)
        m_currentAction->activate(QAction::Trigger);
}

void ZSwitchToolButton::replaceAction(QPointer<QAction> &role, QAction *action)
{
    if (role)
        disconnect(role, &QAction::triggered, this, &ZSwitchToolButton::onActionTrigger);
    role = action;
    if (action) {
        action->setEnabled(action == m_currentAction);
        connect(action, &QAction::triggered, this, &ZSwitchToolButton::onActionTrigger);
    }
}

void ZSwitchToolButton::adoptParentStyle()
{
    if (const auto *toolBar = qobject_cast<QToolBar *>(parentWidget())) {
        setToolButtonStyle(toolBar->toolButtonStyle());
        connect(toolBar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle,
                Qt::UniqueConnection);
    } else if (const auto *window = qobject_cast<QMainWindow *>(parentWidget())) {
        setToolButtonStyle(window->toolButtonStyle());
    }
}

void ZSwitchToolButton::onActionTrigger()
{
    if (sender() != m_currentAction)
        return;
    const bool pressed = m_currentAction == m_pressAction;
    setCurrentAction(pressed ? m_releaseAction : m_pressAction);
    if (pressed && refreshInterval(m_durationFormat))
        m_refreshTimer.start();
    else
        m_refreshTimer.stop();
}

void ZSwitchToolButton::updateDuration()
{
    if (!m_currentAction)
        return;
    if (toolButtonStyle() != Qt::ToolButtonIconOnly) {
        QString label = m_currentAction->text();
        if (!m_durationFormat.isEmpty() && m_currentAction != m_pressAction)
            label += QStringLiteral(" [%1]").arg(formatDuration(m_durationFormat, m_sinceSwitch.elapsed()));
        setText(label);
    }
    // Last, because a new text replaces the shortcut by its mnemonic.
    setShortcut(m_currentAction->shortcut());
}

#include "moc_zswitchtoolbutton.cpp"
