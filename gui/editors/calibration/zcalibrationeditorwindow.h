#pragma once

#include "core/types/zcalibrationdata.h"
#include "gui/zguiglobal.h"

#include <QFrame>
#include <QModelIndex>

#include <memory>

class QAbstractButton;
class Ui_ZCalibrationEditorWindow;
class ZCalibrationObjectModel;
class ZEditorPreview;
class ZGenericRasterAxis;

/// Edits, imports and exports the antennas, attenuators, cables and preamplifiers of ZDataManager.
///
/// Every change is stored at once, in the user's data folder. Where the registry holds no calibration data yet, the
/// window loads the shipped and the user's folders. Closing it only hides it.
class ZGUI_EXPORT ZCalibrationEditorWindow : public QFrame
{
    Q_OBJECT

public:
    explicit ZCalibrationEditorWindow(QWidget *parent = nullptr);
    ~ZCalibrationEditorWindow() override;

    /// The type whose objects are listed; Preamplifier at first.
    ZCalibrationData::CalibrationType calibrationType() const;
    /// Lists the objects of \a type and shows the first of them, or an empty table when it has none.
    void selectCalibrationType(ZCalibrationData::CalibrationType type);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_buttonAntenna_toggled(bool checked);
    void on_buttonAttenuator_toggled(bool checked);
    void on_buttonCable_toggled(bool checked);
    void on_buttonPreamplifier_toggled(bool checked);
    void on_listObjects_clicked(const QModelIndex &index);
    void on_listLevels_clicked(const QModelIndex &index);
    void on_checkLinear_toggled(bool checked);
    void on_checkLogarithmic_toggled(bool checked);

    void on_buttonAddObject_clicked();
    void on_buttonRemoveObject_clicked();
    void on_editObjectName_editingFinished();
    void on_buttonRemoveValue_clicked();
    void on_buttonImportData_clicked();
    void on_buttonExportData_clicked();
    void on_buttonCombineObjects_clicked();

    void saveViewSelection();
    void refreshViews();
    void updatePreview();

private:
    void setUpViews();
    void setUpPreview();
    QAbstractButton *buttonFor(ZCalibrationData::CalibrationType type) const;
    QModelIndex typeItem() const;
    void showObject(const QModelIndex &index);
    void markCurrentValue();
    /// Names the type of the object under a graph of no span, which the simulated analyser would call time domain.
    void labelZeroSpan(ZGenericRasterAxis *frequencyAxis);
    bool requireObject() const;
    static bool requireUnusedLabel(const QString &label);
    /// Asks whether \a object may go, naming the file that it leaves.
    bool confirmRemoval(const ZCalibrationData &object);
    static void showStoreError(const QString &error);

    const std::unique_ptr<Ui_ZCalibrationEditorWindow> m_ui;
    ZCalibrationObjectModel *m_model = nullptr;
    ZEditorPreview *m_preview = nullptr;

    /// The object on show, by which it is found again after a reset of the model. Without one it has no label.
    ZCalibrationData m_object;
    int m_objectRow = 0;
    int m_valueRow = -1;
};
