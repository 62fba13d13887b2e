#pragma once

#include "gui/zguiglobal.h"

#include <QCheckBox>

/// A check box that can show a state without reporting it as the user's choice.
class ZGUI_EXPORT ZCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

public slots:
    void setSilently(bool checked);
};
