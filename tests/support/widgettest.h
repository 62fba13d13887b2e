#pragma once

// Driving widgets as a user does.

#include "tests/support/testutil.h"

#include <QWidget>

/// The descendant with this object name. A missing one ends the test program.
template <typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("No %s named %s", T::staticMetaObject.className(), name);
    return found;
}

/// Shows the window and waits until it is the active one.
void showActive(QWidget *window);

/// A left click; on a check box or radio button it hits the indicator.
void click(QWidget *widget);

/// Replaces the text of a line edit, spin box or editable combo box by key presses, ending with \a finalKey.
void typeInto(QWidget *field, const QString &text, Qt::Key finalKey = Qt::Key_Return);

/// Unlike QTest::mouseMove(), this always delivers an event, and can hold buttons.
void moveMouse(QWidget *widget, const QPoint &position, Qt::MouseButtons held = Qt::NoButton);

/// Presses Tab, from whatever has the focus, until \a field has it, or it has gone round the window. False if it never
/// had it.
bool tabTo(QWidget *field);

/// One event; a notch forward is 120.
void turnWheel(QWidget *widget, const QPoint &position, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// What a window gets when a translator is installed.
void sendLanguageChange(QWidget *window);
