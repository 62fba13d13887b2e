#pragma once

#include "core/processing/ztrace.h"
#include "data/markers/zspectrummarker.h"
#include "gui/zguiglobal.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <memory>

class QMenu;
class Ui_ZMarkerControl;
class ZSpectrumMarkerList;

/// One row of the marker dialog. It edits one marker or, without one, describes the marker that its button adds.
///
/// What the user changes goes into the marker at once. All else stays as it is, also where the row cannot show it: the
/// type Cal, the last digits of a frequency, further display options, the traces of the axes.
class ZGUI_EXPORT ZMarkerControl : public QWidget
{
    Q_OBJECT

public:
    explicit ZMarkerControl(QWidget *parent = nullptr);
    ~ZMarkerControl() override;

    /// A small triangle, like the symbol of a marker.
    static QIcon makeIcon(const QColor &color);

    /// Borrows \a list and lets go of the marker. Without a list the row is disabled.
    void setMarkerList(ZSpectrumMarkerList *list);
    /// Shows the marker at this position of the list, or a new one when there is no such position.
    void setMarkerIndex(int index);
    /// -1 without a marker.
    int markerIndex() const { return m_markerIndex; }
    ZSpectrumMarker *marker() const { return m_marker; }

    /// The unit of the frequency field; MHz at first. No marker is changed.
    void setFrequencyScaling(ZFrequency::Unit unit);
    /// Sets the controls as they are in \a other.
    void setupControls(const ZMarkerControl *other);
    /// Offers the markers of the list anew, as references and as starts of a search. The chosen reference stays.
    void refreshMarkerChoices();

    /// Max, Min or Std.
    ZSpectrumMarker::Type getMarkerType() const;
    /// Those of a new marker.
    ZSpectrumMarker::DisplayOptions getDisplayOptions() const;
    /// Adds the marker that the controls describe to the list. Null when there is no list, or it refuses.
    ZSpectrumMarker *createMarker();
    /// ZSpectrumMarkerList::findPeakFrequency() on the chosen trace.
    ZFrequency findTraceFrequency(const ZFrequency &start, Qt::LayoutDirection direction, bool maximum) const;

public slots:
    /// Writes into the marker what has changed in the controls since they showed it.
    void applyChanges();
    void applyReferenceChanges();
    /// Shows the marker again, at its present position.
    void refreshIndex();
    void setHeadersVisible(bool state);
    /// A trace that is not on offer leaves the box blank, and counts until another is chosen.
    void setTrace(int trace_id);

signals:
    /// A marker was added or removed, or may have moved in the list.
    void markerListChanged();
    void changeCenterFrequency(const ZFrequency &newCenter);
    void traceSelected(int trace_id);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonRemove_clicked();
    void on_buttonAdd_clicked();
    void on_comboFreqType_currentIndexChanged(int index);

    void setCenterFrequency();
    void findTraceMaxFrequency();
    void findTraceMinFrequency();
    void findTraceNextFrequency();
    void setCenterToMarkerFrequency();

private:
    /// What the controls say.
    struct State
    {
        ZSpectrumMarker::Type type = ZSpectrumMarker::Max;
        bool enabled = true;
        ZFrequency frequency;
        int trace = ZTrace::Current;
        ZSpectrumMarker::DisplayOptions options;
    };

    /// A submenu that offers each marker as the start of a search.
    struct Search
    {
        QMenu *menu;
        Qt::LayoutDirection direction;
        bool maximum;
    };

    void fillComboBoxes();
    void connectControls();
    void createSearchMenus();
    void fillSearchMenus();
    void fixWidths();

    void showMarker();
    void showNewMarker();
    void showCaption();
    void showFrequency(const ZFrequency &frequency);
    void selectReference(ZSpectrumMarker *reference);

    State state() const;
    bool hasMarker() const;
    ZFrequency frequency() const;
    int trace() const;
    ZSpectrumMarker *reference() const;

    const std::unique_ptr<Ui_ZMarkerControl> m_ui;
    ZSpectrumMarkerList *m_list = nullptr;
    ZSpectrumMarker *m_marker = nullptr;
    int m_markerIndex = -1;
    ZFrequency::Unit m_unit = ZFrequency::MHz;
    int m_unlistedTrace = ZTrace::Current;
    /// The controls as they were when they last agreed with the marker.
    State m_shown;
    /// The marker of each item of the reference box.
    QList<ZSpectrumMarker *> m_references;
    QList<Search> m_searches;
};
