/*
 * Shows one line of text with buttons, chosen from the notices that a map holds by subject. The
 * map keeps its keys sorted, so its first entry is the notice that goes first. After a change to
 * the map the bar is rebuilt from that entry, or hidden when the map is empty.
 */
#include "host/desktop/noticebar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

NoticeBar::NoticeBar(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
    , m_buttons(new QHBoxLayout)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_label->setObjectName(QStringLiteral("noticeText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::ToolTipText);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addLayout(m_buttons);
    hide();
}

void NoticeBar::post(Subject subject, const QString &text, const QList<QAction *> &commands)
{
    m_notices.insert(subject, {text, commands});
    showFirst();
}

void NoticeBar::withdraw(Subject subject)
{
    if (m_notices.remove(subject))
        showFirst();
}

QString NoticeBar::text() const
{
    // isHidden() asks about the bar alone, so a notice counts even before the window is on screen,
    // when isVisible() would still be false.
    return isHidden() ? QString() : m_label->text();
}

void NoticeBar::showFirst()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted here. The
    // actions outlive their buttons.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_notices.isEmpty()) {
        hide();
        return;
    }
    const Notice &first = m_notices.first();
    m_label->setText(first.text);
    for (QAction *command : first.commands) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(command);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_buttons->addWidget(button);
    }
    show();
}

#include "moc_noticebar.cpp"
