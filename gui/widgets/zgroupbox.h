#pragma once

#include "gui/zguiglobal.h"

#include <QGroupBox>
#include <QImage>

/// A group box that can carry an image, such as a warning sign, in its top right corner.
class ZGUI_EXPORT ZGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZGroupBox(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    /// A null image removes it.
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

/// A group box whose check box shows and hides its contents. Its creator makes it checkable.
class ZGUI_EXPORT ZHidableGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZHidableGroupBox(QWidget *parent = nullptr);

public slots:
    /// Checking shows all descendants, also those hidden for other reasons. Unchecking shrinks the parent widget.
    void setChecked(bool checked);
};
