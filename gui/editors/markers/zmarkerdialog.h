#pragma once

#include "core/processing/ztrace.h"
#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

#include <QDialog>
#include <QList>

#include <memory>

class QVBoxLayout;
class Ui_ZMarkerDialog;
class ZMarkerControl;
class ZSpectrumMarkerList;

/// Edits the markers of a spectrum view: one row for each marker, and a last one for adding another. Every change goes
/// into the list at once, however the dialog is closed.
class ZGUI_EXPORT ZMarkerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZMarkerDialog(QWidget *parent = nullptr);
    ~ZMarkerDialog() override;

    /// Borrows \a list, which may be null. Call this again when someone else has changed the list.
    void setMarkerList(ZSpectrumMarkerList *list);
    /// The unit of the frequency fields; MHz at first.
    void setFrequencyScaling(ZFrequency::Unit unit);
    /// The ZTrace::Id that is proposed for the first marker. Further ones start from the row above them.
    void setDefaultTrace(int trace);

    /// The layout that holds the rows.
    QVBoxLayout *layout() const;

public slots:
    /// Asks for a name and stores the markers under it. Like loading, this also works while the dialog is hidden.
    void on_buttonSave_clicked();
    /// Asks for a setup and loads it, in addition to the present markers or in their place.
    void on_buttonLoad_clicked();

signals:
    /// The user asks to centre the analyser on a marker.
    void changeCenterFrequency(const ZFrequency &newCenter);
    /// A marker was put on this trace, so it should be shown.
    void traceSelected(int trace_id);

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    /// Brings the rows in line with the list. A marker keeps its row.
    void markerListChanged(bool applyChanges = true);
    /// Puts the rows into the order of the list.
    void sortControls();
    void on_buttonSort_clicked();
    void on_buttonClose_clicked();
    void on_buttonClear_clicked();

private:
    ZMarkerControl *insertControl(int position);
    void removeControl(ZMarkerControl *row);
    void setUpControl(ZMarkerControl *row);
    void applyAllChanges();
    void assignMarkers(bool countChanged);
    void tidyControls(bool countChanged);
    void fitToControls();
    QWidget *promptParent();

    const std::unique_ptr<Ui_ZMarkerDialog> m_ui;
    ZSpectrumMarkerList *m_list = nullptr;
    QList<ZMarkerControl *> m_rows;
    int m_defaultTrace = ZTrace::Current;
    ZFrequency::Unit m_unit = ZFrequency::MHz;
};
