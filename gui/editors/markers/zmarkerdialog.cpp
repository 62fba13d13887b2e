/*
 * Keeps a column of marker rows in step with a borrowed marker list, ending in a free row that
 * describes the next marker. A new list, a cleared or loaded one and a row's own signal all lead
 * to markerListChanged(), which adds rows, matches them to markers, drops spare ones and fits the
 * dialog to the result. The order of these steps matters, since each relies on the row count that
 * the one before has left. m_rows follows the order of the layout and keeps at least one row,
 * because other code takes its first and last entry unchecked.
 */
#include "gui/editors/markers/zmarkerdialog.h"
#include "ui_zmarkerdialog.h"

#include "data/markers/zspectrummarkerlist.h"
#include "gui/editors/markers/zmarkercontrol.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

/// Rows that need more of the screen's height than this are scrolled.
constexpr double MaxScreenShare = 0.6;

} // namespace

// The row from the form becomes the first entry of m_rows before setMarkerList() runs, as fitting
// the dialog needs a first row.
ZMarkerDialog::ZMarkerDialog(QWidget *parent)
    : QDialog(parent,
              Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui_ZMarkerDialog>())
{
    m_ui->setupUi(this);
    m_rows.append(m_ui->markerControl_1);
    setUpControl(m_ui->markerControl_1);
    m_ui->markerControl_1->setHeadersVisible(true);
    setMarkerList(nullptr);
}

ZMarkerDialog::~ZMarkerDialog() = default;

void ZMarkerDialog::setMarkerList(ZSpectrumMarkerList *list)
{
    m_list = list;
    if (!list || list->isEmpty()) {
        // Without a list markerListChanged() does not touch the rows, so the surplus ones have to
        // go here.
        while (m_rows.size() > 1)
            removeControl(m_rows.last());
    }
    for (ZMarkerControl *row : std::as_const(m_rows))
        row->setMarkerList(list);
    // The rows have just let go of their markers, so there is nothing to write back.
    markerListChanged(false);
}

void ZMarkerDialog::setFrequencyScaling(ZFrequency::Unit unit)
{
    m_unit = unit;
    for (ZMarkerControl *row : std::as_const(m_rows))
        row->setFrequencyScaling(unit);
}

void ZMarkerDialog::setDefaultTrace(int trace)
{
    m_defaultTrace = trace;
    // Once the first row has a marker, its trace belongs to that marker and must not change with
    // the default.
    if (!m_rows.first()->marker())
        m_rows.first()->setTrace(trace);
}

QVBoxLayout *ZMarkerDialog::layout() const
{
    return m_ui->controlLayout;
}

void ZMarkerDialog::setUpControl(ZMarkerControl *row)
{
    row->setTrace(m_defaultTrace);
    row->setFrequencyScaling(m_unit);
    // The signal has no argument to pass on, so the lambda supplies the default, true: what other
    // rows still hold is written before the rows are matched again.
    connect(row, &ZMarkerControl::markerListChanged, this, [this] { markerListChanged(); });
    connect(row, &ZMarkerControl::changeCenterFrequency, this, &ZMarkerDialog::changeCenterFrequency);
    connect(row, &ZMarkerControl::traceSelected, this, &ZMarkerDialog::traceSelected);
}

// The row is created without a parent; the layout hands it to the widget it manages. The same
// position is used in the layout and in m_rows to keep both in one order.
ZMarkerControl *ZMarkerDialog::insertControl(int position)
{
    auto *row = new ZMarkerControl;
    setUpControl(row);
    m_ui->controlLayout->insertWidget(position, row);
    m_rows.insert(position, row);
    // The layout would show it from the event loop, and leave it out of its size until then.
    row->show();
    return row;
}

void ZMarkerDialog::removeControl(ZMarkerControl *row)
{
    // The row lives on until the event loop deletes it, and a late signal from it must not start
    // another round of matching.
    disconnect(row, &ZMarkerControl::markerListChanged, this, nullptr);
    row->hide();
    m_ui->controlLayout->removeWidget(row);
    m_rows.removeOne(row);
    // Its own button may have brought us here.
    row->deleteLater();

    // The removed row may have been the first, so the pointer and the headers move to the present
    // first row. At least one row must be left.
    m_ui->markerControl_1 = m_rows.first();
    m_ui->markerControl_1->setHeadersVisible(true);
}

void ZMarkerDialog::applyAllChanges()
{
    // A row may signal a change while it applies its own, which can add or remove entries of
    // m_rows. The loop therefore runs over a copy, and deleteLater() keeps removed rows valid
    // meanwhile.
    const QList<ZMarkerControl *> rows = m_rows;
    for (ZMarkerControl *row : rows)
        row->applyChanges();
}

void ZMarkerDialog::markerListChanged(bool applyChanges)
{
    if (m_list) {
        // Has to be found before rows are added below, which evens out the numbers. With two
        // markers there are three rows; once a third marker is in the list, 3 differs from 3 + 1.
        const bool countChanged = m_rows.size() != m_list->listcount() + 1;
        if (applyChanges)
            applyAllChanges();
        // Goes on until there are more rows than markers and the last row holds no marker of the
        // list. Three rows and three markers, for instance, get a fourth row.
        while (m_rows.size() <= m_list->listcount() || m_list->containsMarker(m_rows.last()->marker()))
            insertControl(m_rows.size())->setMarkerList(m_list);
        assignMarkers(countChanged);
        tidyControls(countChanged);
    }
    fitToControls();
}

/// Frees the rows whose markers are gone, and gives each marker that has no row the first free one.
void ZMarkerDialog::assignMarkers(bool countChanged)
{
    QList<ZSpectrumMarker *> pending = m_list->all();
    for (ZMarkerControl *row : std::as_const(m_rows)) {
        // A marker found in the list leaves the pending ones and keeps its row. A row without a
        // marker is reset only when the count has changed, so a mere change of order does not wipe
        // what the user has entered for a new marker.
        if (!pending.removeOne(row->marker()) && (row->marker() || countChanged)) {
            row->setMarkerIndex(-1);
            row->setTrace(m_defaultTrace);
        }
    }
    for (ZMarkerControl *row : std::as_const(m_rows)) {
        if (!row->marker() && !pending.isEmpty())
            row->setMarkerIndex(m_list->indexOf(pending.takeFirst()));
    }
}

/// Removes the free rows but the last, and lets the others show the present numbers and names.
void ZMarkerDialog::tidyControls(bool countChanged)
{
    // A copy without the last row, since removeControl() changes m_rows during the loop.
    const QList<ZMarkerControl *> rowsAbove = m_rows.mid(0, m_rows.size() - 1);
    for (ZMarkerControl *row : rowsAbove) {
        if (row->marker())
            row->refreshIndex();
        else
            removeControl(row);
    }

    ZMarkerControl *newMarkerRow = m_rows.last();
    newMarkerRow->refreshMarkerChoices();
    // The row for a new marker starts from the settings of the row above, but only after an
    // addition or removal, to spare entries in progress.
    if (countChanged && m_rows.size() > 1)
        newMarkerRow->setupControls(m_rows.at(m_rows.size() - 2));
}

void ZMarkerDialog::fitToControls()
{
    QScrollArea *area = m_ui->scrollArea;
    QWidget *contents = m_ui->scrollAreaWidgetContents;
    contents->adjustSize();

    const QSize needed = contents->sizeHint();
    const int maxHeight = int(screen()->availableGeometry().height() * MaxScreenShare);
    // Leaves room for one more row, up to the limit. On a screen with 1000 pixels available,
    // contents of 500 and a row of 40 give 540, while contents of 700 give 600 and need the width
    // of a scroll bar as well.
    const int height = std::min(maxHeight, needed.height() + m_rows.first()->sizeHint().height());
    const int frame = 2 * area->frameWidth();
    const int scrollBar = needed.height() + frame > height ? area->verticalScrollBar()->sizeHint().width() : 0;
    area->setMinimumSize(needed.width() + frame + scrollBar, height);
    area->adjustSize();
    adjustSize();
}

void ZMarkerDialog::sortControls()
{
    // The row for a new marker lies beyond the count and stays as it is; the lesser number guards
    // against rows and list being out of step.
    const int count = m_list ? std::min(m_list->listcount(), m_rows.size()) : 0;
    for (int position = 0; position < count; ++position)
        m_rows.at(position)->setMarkerIndex(position);
}

void ZMarkerDialog::on_buttonSort_clicked()
{
    sortControls();
}

void ZMarkerDialog::on_buttonClose_clicked()
{
    applyAllChanges();
    accept();
}

void ZMarkerDialog::on_buttonClear_clicked()
{
    if (!m_list)
        return;
    m_list->clear();
    // The rows still point to the markers just removed, so their contents must not be applied.
    markerListChanged(false);
}

void ZMarkerDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

#include "moc_zmarkerdialog.cpp"
