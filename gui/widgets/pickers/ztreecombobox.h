#pragma once

#include "gui/zguiglobal.h"

#include <QComboBox>

/// A combo box for a hierarchical model. A click on an expander opens the branch and leaves the popup open.
class ZGUI_EXPORT ZTreeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ZTreeComboBox(QWidget *parent = nullptr);

    /// The first entry below \a parent, depth first, that shows exactly \a text in \a column.
    QModelIndex findModelItem(const QString &text, int column = 0, const QModelIndex &parent = QModelIndex()) const;

    /// Makes an entry at any depth the current one.
    void setCurrentIndex(const QModelIndex &index);
    using QComboBox::setCurrentIndex;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void hidePopup() override;

private:
    bool m_keepPopupOpen = false;
};
