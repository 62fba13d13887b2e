#include "gui/widgets/ztoolbar.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>

class ZToolBarPrivate
{
public:
    struct Choice
    {
        QString text;
        QVariant value;
    };

    /// Adds a submenu of exclusive choices.
    QActionGroup *addChoices(ZToolBar *toolBar, const QString &title, std::initializer_list<Choice> choices) const
    {
        QMenu *submenu = menu->addMenu(title);
        auto *group = new QActionGroup(submenu);
        for (const Choice &choice : choices)
            group->addAction(toolBar->createCheckableAction(choice.text, submenu))->setData(choice.value);
        return group;
    }

    QMenu *menu = nullptr;
    QActionGroup *orientations = nullptr;
    QActionGroup *buttonStyles = nullptr;
    QActionGroup *iconSizes = nullptr;
};

namespace {

void checkChoice(const QActionGroup *group, const QVariant &value)
{
    const QList<QAction *> actions = group->actions();
    for (QAction *action : actions)
        action->setChecked(action->data() == value);
}

QMainWindow *mainWindowOf(const QToolBar *toolBar)
{
    return qobject_cast<QMainWindow *>(toolBar->parentWidget());
}

} // namespace

ZToolBar::ZToolBar(QWidget *parent)
    : QToolBar(parent)
    , d(std::make_unique<ZToolBarPrivate>())
{
    d->menu = new QMenu(this);
    QAction *heading = d->menu->addAction(tr("Toolbar Menu"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setToolTip(tr("Change various Toolbar settings"));
    heading->setStatusTip(heading->toolTip());
    d->menu->addSeparator();

    d->orientations = d->addChoices(this, tr("Orientation"),
                                    {{tr("Top"), int(Qt::TopToolBarArea)},
                                     {tr("Left"), int(Qt::LeftToolBarArea)},
                                     {tr("Right"), int(Qt::RightToolBarArea)},
                                     {tr("Bottom"), int(Qt::BottomToolBarArea)}});
    d->buttonStyles = d->addChoices(this, tr("Text Position"),
                                    {{tr("Default"), int(Qt::ToolButtonFollowStyle)},
                                     {tr("Icons Only"), int(Qt::ToolButtonIconOnly)},
                                     {tr("Text Only"), int(Qt::ToolButtonTextOnly)},
                                     {tr("Text Alongside Icons"), int(Qt::ToolButtonTextBesideIcon)},
                                     {tr("Text Under Icons"), int(Qt::ToolButtonTextUnderIcon)}});
    d->iconSizes = d->addChoices(this, tr("Icon Size"),
                                 {{tr("Default"), QSize(24, 24)},
                                  {tr("Small (16x16)"), QSize(16, 16)},
                                  {tr("Medium (22x22)"), QSize(22, 22)},
                                  {tr("Large (32x32)"), QSize(32, 32)},
                                  {tr("Huge (48x48)"), QSize(48, 48)}});
    connect(d->orientations, &QActionGroup::triggered, this, &ZToolBar::changedOrientation);
    connect(d->buttonStyles, &QActionGroup::triggered, this, &ZToolBar::changedButtonStyle);
    connect(d->iconSizes, &QActionGroup::triggered, this, &ZToolBar::changedIconSize);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZToolBar::popupContextMenu);
}

ZToolBar::~ZToolBar() = default;

QMenu *ZToolBar::contextMenu()
{
    const QList<QAction *> orientations = d->orientations->actions();
    for (QAction *action : orientations)
        action->setEnabled(isAreaAllowed(Qt::ToolBarArea(action->data().toInt())));

    const QMainWindow *window = mainWindowOf(this);
    if (window)
        checkChoice(d->orientations, int(window->toolBarArea(this)));
    checkChoice(d->buttonStyles, int(window ? window->toolButtonStyle() : toolButtonStyle()));
    checkChoice(d->iconSizes, window ? window->iconSize() : iconSize());
    return d->menu;
}

QAction *ZToolBar::createCheckableAction(const QString &text, QMenu *menu)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    return action;
}

void ZToolBar::popupContextMenu(const QPoint &position)
{
    contextMenu()->popup(mapToGlobal(position));
}

void ZToolBar::changedOrientation(QAction *action)
{
    if (QMainWindow *window = mainWindowOf(this))
        window->addToolBar(Qt::ToolBarArea(action->data().toInt()), this);
}

void ZToolBar::changedButtonStyle(QAction *action)
{
    const auto style = Qt::ToolButtonStyle(action->data().toInt());
    setToolButtonStyle(style);
    if (QMainWindow *window = mainWindowOf(this))
        window->setToolButtonStyle(style);
}

void ZToolBar::changedIconSize(QAction *action)
{
    const QSize size = action->data().toSize();
    setIconSize(size);
    if (QMainWindow *window = mainWindowOf(this))
        window->setIconSize(size);
}

#include "moc_ztoolbar.cpp"
