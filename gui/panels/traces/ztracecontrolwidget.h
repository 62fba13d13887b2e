#pragma once

#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class QListWidgetItem;
class ZGraphicsSpectrumWidget;
class ZSpectrumTrace;
class ZTraceControlWidgetPrivate;

/// Lists the traces of a spectrum graph, switches them on and off, and adds limits, references, snapshots and triggers.
///
/// Adding and removing a trace can be undone; renaming, colouring, resetting, and all that concerns triggers cannot.
/// The traces that the panel creates belong to the graph. The rows of the list are the traces themselves, so only one
/// panel at a time can show those of a graph.
class ZGUI_EXPORT ZTraceControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZTraceControlWidget(QWidget *parent = nullptr);
    ~ZTraceControlWidget() override;

    /// Borrows \a widget; null unbinds the panel. Call it again after the widget's processor has changed.
    void setSpectogram(ZGraphicsSpectrumWidget *widget);

    /// The trace of the current row, or null.
    ZSpectrumTrace *selectedTrace() const;

public slots:
    void on_buttonAddLimit_clicked();
    void on_buttonAddReference_clicked();
    void on_buttonAddSnapshot_clicked();
    void on_buttonAddTrigger_clicked();
    void on_buttonResetTrace_clicked();
    void on_buttonColorTrace_clicked();
    void on_buttonResetAll_clicked();
    void on_buttonRemoveTrace_clicked();
    void on_buttonSaveTrace_clicked();
    void on_buttonRenameTrace_clicked();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_traceList_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void on_traceList_itemChanged(QListWidgetItem *item);
    void addTrace(ZSpectrumTrace *trace);
    void removeTrace(ZSpectrumTrace *trace);
    void traceAdded(ZSpectrumTrace *trace);
    void traceRemoved(ZSpectrumTrace *trace);

private:
    const std::unique_ptr<ZTraceControlWidgetPrivate> d;
};
