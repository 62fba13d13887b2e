#include "gui/widgets/zundocontrolwidget.h"
#include "ui_zundocontrolwidget.h"

#include <QEvent>
#include <QUndoStack>

ZUndoControlWidget::ZUndoControlWidget(QWidget *parent)
    : ZControllerWidget(parent, Qt::gray)
    , m_ui(std::make_unique<Ui_ZUndoControlWidget>())
{
    m_ui->setupUi(this);
    setDisabled(true);
}

ZUndoControlWidget::~ZUndoControlWidget() = default;

bool ZUndoControlWidget::canControl(QObject *object) const
{
    return qobject_cast<QUndoStack *>(object);
}

bool ZUndoControlWidget::setTarget(QObject *object)
{
    auto *stack = qobject_cast<QUndoStack *>(object);
    if (object && !stack)
        return false;
    m_ui->listView->setStack(stack);
    setEnabled(stack);
    return true;
}

QObject *ZUndoControlWidget::target() const
{
    return m_ui->listView->stack();
}

void ZUndoControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZUndoControlWidget::on_buttonCleanStack_clicked()
{
    if (QUndoStack *stack = m_ui->listView->stack())
        stack->clear();
}

#include "moc_zundocontrolwidget.cpp"
