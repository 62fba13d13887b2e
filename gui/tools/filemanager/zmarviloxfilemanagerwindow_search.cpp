// Loading the index, and finding the files that it does not name. The analyser cannot list its files: a probe reads
// one to learn whether it exists.

#include "gui/tools/filemanager/zmarviloxfilemanagerwindow_p.h"
#include "gui/zguilogging_p.h"

#include <QProgressDialog>

#include <algorithm>
#include <iterator>

namespace {

using SearchState = ZMarviloxFilemanagerWindowPrivate::SearchState;

constexpr ushort LastProbedLoggerFile = 1011;
constexpr ushort LastLikelyLoggerFile = 1100;

struct SearchRange
{
    SearchState state;
    ushort first;
    ushort last;
    int progressAtFirst;
};

constexpr SearchRange SearchRanges[] = {
    {SearchState::SearchLoggerRange, MarviloxFile::FirstLoggerData, LastLikelyLoggerFile, 0},
    {SearchState::SearchUserRange, MarviloxUserFile::First, MarviloxUserFile::Last, 100},
    {SearchState::SearchUpperRange, LastLikelyLoggerFile, MarviloxUserFile::LastLoggerData, 899},
};
constexpr int ProgressMaximum = 1799;

/// The end of SearchRanges when no search is running.
const SearchRange *rangeOf(SearchState state)
{
    return std::find_if(std::begin(SearchRanges), std::end(SearchRanges),
                        [state](const SearchRange &range) { return range.state == state; });
}

} // namespace

void ZMarviloxFilemanagerWindow::on_actionSearchFiles_triggered()
{
    if (d->ask(tr("This operation is very time consuming. Do you want to continue anyway?")))
        rebuildFileIndex();
}

void ZMarviloxFilemanagerWindow::rebuildFileIndex()
{
    const bool searching = rangeOf(d->state.searchState) != std::end(SearchRanges);
    d->state.searchWanted = !searching;
    d->startSearchIfWanted();
}

void ZMarviloxFilemanagerWindowPrivate::createProgressDialog()
{
    progressDialog = new QProgressDialog(q);
    progressDialog->setRange(0, ProgressMaximum);
    progressDialog->setWindowModality(Qt::WindowModal);
    progressDialog->reset();
    retranslateProgressDialog();
}

void ZMarviloxFilemanagerWindowPrivate::retranslateProgressDialog()
{
    progressDialog->setWindowTitle(tr("Searching files..."));
}

void ZMarviloxFilemanagerWindowPrivate::setSearchState(SearchState searchState)
{
    state.searchState = searchState;
    updateUi();
    startSearchIfWanted();
}

void ZMarviloxFilemanagerWindowPrivate::loadIndex()
{
    if (!isIdle())
        return;
    setSearchState(SearchState::LoadIndex);
    requests->read(MarviloxFile::Index, [this](const QByteArray &data, int status) { onIndexRead(data, status); });
}

void ZMarviloxFilemanagerWindowPrivate::onIndexRead(const QByteArray &data, int status)
{
    if (status != MarviloxFileStatus::Ok) {
        qCDebug(lcGui, "read file index with error %d, rebuilding", status);
        startSearch();
        return;
    }
    fileIndex.unserialize(data);
    ui.treeWidget->updateUserFileEntries();
    setSearchState(SearchState::ProbeLoggerFiles);
    probe(MarviloxFile::FirstLoggerData);
}

void ZMarviloxFilemanagerWindowPrivate::startSearchIfWanted()
{
    if (state.searchWanted && isIdle())
        startSearch();
}

// The index keeps its entries until the search is complete, so that a cancelled one loses no name.
void ZMarviloxFilemanagerWindowPrivate::startSearch()
{
    state.searchWanted = false;
    state.foundFiles.clear();
    progressDialog->reset();
    setSearchState(SearchRanges[0].state);
    probe(SearchRanges[0].first);
}

void ZMarviloxFilemanagerWindowPrivate::probe(ushort fileId)
{
    requests->read(fileId, [this, fileId](const QByteArray &data, int status) {
        if (status == MarviloxFileStatus::Ok && !data.isEmpty())
            noteFoundFile(fileId);
        if (state.searchState == SearchState::ProbeLoggerFiles)
            continueLoggerProbe(fileId);
        else
            continueSearch(fileId);
    });
}

void ZMarviloxFilemanagerWindowPrivate::noteFoundFile(ushort fileId)
{
    const QString name = (fileId > MarviloxUserFile::Last ? tr("Logger-Data (%1)") : tr("Userfile %1")).arg(fileId);
    state.foundFiles.insert(fileId, name);
    if (state.searchState == SearchState::ProbeLoggerFiles || !fileIndex.contains(fileId)) {
        fileIndex.insert(fileId, name);
        ui.treeWidget->updateUserFileEntries();
    }
}

void ZMarviloxFilemanagerWindowPrivate::continueLoggerProbe(ushort fileId)
{
    if (fileId < LastProbedLoggerFile)
        probe(fileId + 1);
    else
        setSearchState(SearchState::Idle);
}

void ZMarviloxFilemanagerWindowPrivate::continueSearch(ushort fileId)
{
    const SearchRange *range = rangeOf(state.searchState);
    if (!progressDialog->wasCanceled()) {
        // Setting the value of a modal progress dialog runs the event loop.
        const QPointer<ZFileRequests> sameDevice = requests.get();
        progressDialog->setLabelText(tr("Probing file %1").arg(fileId));
        progressDialog->setValue(range->progressAtFirst + fileId - range->first);
        if (!sameDevice)
            return;
    }

    if (progressDialog->wasCanceled()) {
        cancelSearch();
    } else if (fileId < range->last) {
        probe(fileId + 1);
    } else if (++range != std::end(SearchRanges)) {
        setSearchState(range->state);
        probe(range->first);
    } else {
        fileIndex = state.foundFiles;
        storeSearchResult();
    }
}

void ZMarviloxFilemanagerWindowPrivate::cancelSearch()
{
    if (!state.foundFiles.isEmpty() && state.foundFiles.lastKey() > MarviloxUserFile::Last) {
        setSearchState(SearchState::SearchCancelled);
        storeSearchResult();
    } else {
        progressDialog->reset();
        setSearchState(SearchState::Idle);
    }
}

void ZMarviloxFilemanagerWindowPrivate::storeSearchResult()
{
    progressDialog->reset();
    rewriteIndex([this](int) { setSearchState(SearchState::Idle); });
}
