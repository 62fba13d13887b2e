#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class ZLevelCalibrationEditorPrivate;

/// The window in which the user builds a ZLevelCalibrationData from pairs of a reference and a measurement trace.
class ZGUI_EXPORT ZLevelCalibrationEditor : public QWidget, public ZSweepProcessorInterface
{
    Q_OBJECT

public:
    explicit ZLevelCalibrationEditor(QWidget *parent = nullptr);
    ~ZLevelCalibrationEditor() override;

    /// Writes the setup to \a fileName and its matrix, brought up to date, to that name followed by ".cache". A
    /// relative name lies in the user's data folder. Shows no message box.
    bool saveSetup(const QString &fileName);

signals:
    /// The window was closed. saveSetup() still works.
    void closed();

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private:
    const std::unique_ptr<ZLevelCalibrationEditorPrivate> d;
};
