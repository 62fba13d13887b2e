#include "tests/support/widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QtTestWidgets>

void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(eventually([window] { return window->isActiveWindow(); }));
}

void click(QWidget *widget)
{
    const bool hasIndicator = qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget);
    const QPoint centre = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, hasIndicator ? QPoint(6, centre.y()) : centre);
}

void typeInto(QWidget *field, const QString &text, Qt::Key finalKey)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(character.toUpper().unicode()), character, Qt::NoModifier);
    QTest::keyClick(field, finalKey);
}

void moveMouse(QWidget *widget, const QPoint &position, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

bool tabTo(QWidget *field)
{
    // More presses than any window here has fields.
    constexpr int MaxPresses = 200;
    for (int i = 0; i < MaxPresses && !field->hasFocus(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : field->window(), Qt::Key_Tab);
    }
    return field->hasFocus();
}

void turnWheel(QWidget *widget, const QPoint &position, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void sendLanguageChange(QWidget *window)
{
    QEvent event(QEvent::LanguageChange);
    QApplication::sendEvent(window, &event);
}
