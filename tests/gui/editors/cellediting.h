#pragma once

#include "tests/support/widgettest.h"

#include <QAbstractItemView>
#include <QTest>

// Working in the cells of item views as a user does.

inline QModelIndex cellAt(const QAbstractItemView *view, int row, int column)
{
    return view->model()->index(row, column, view->rootIndex());
}

inline void clickCell(QAbstractItemView *view, const QModelIndex &index, Qt::KeyboardModifiers modifiers = {})
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

inline void clickCell(QAbstractItemView *view, int row, int column = 0, Qt::KeyboardModifiers modifiers = {})
{
    clickCell(view, cellAt(view, row, column), modifiers);
}

/// The editor that a double click on the cell opens.
inline QWidget *doubleClickCell(QAbstractItemView *view, int row, int column)
{
    const QModelIndex index = cellAt(view, row, column);
    clickCell(view, index);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    QWidget *editor = view->indexWidget(index);
    if (!editor)
        qFatal("No editor in row %d, column %d", row, column);
    return editor;
}

/// Presses Return in an editor, which its view hears of through the event loop.
inline void confirmCell(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

/// Types into a cell and leaves its editor open.
inline QWidget *beginTyping(QAbstractItemView *view, int row, int column, const QString &text)
{
    QWidget *editor = doubleClickCell(view, row, column);
    typeInto(editor, text, Qt::Key_End);
    return editor;
}

inline void editCell(QAbstractItemView *view, int row, int column, const QString &text)
{
    confirmCell(beginTyping(view, row, column, text));
}

/// Types \a texts into the first cells of a row.
inline void typeRow(QAbstractItemView *view, int row, const QStringList &texts)
{
    for (int column = 0; column < texts.size(); ++column)
        editCell(view, row, column, texts.at(column));
}

inline QStringList columnTexts(const QAbstractItemView *view, int column, const QModelIndex &parent = {})
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(parent); ++row)
        texts.append(view->model()->index(row, column, parent).data().toString());
    return texts;
}
