/*
 * Fills a three-column table with one row per file and turns the callbacks of a CorrectionRun into
 * changes of those rows. Start gives the run three lambdas, which post fileStarted, fileDone and
 * finished back to the table's own thread. Rows are found by the file's index in the run, so
 * ShowFiles must be given the same files in the same order as the settings passed to Start.
 */
#include "postprocess/ui/correction_run_table.h"

#include <QApplication>
#include <QHeaderView>

namespace postprocess::ui {

namespace {

constexpr int kColumnFile = 0, kColumnState = 1, kColumnResults = 2;

QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

CorrectionRunTable::CorrectionRunTable(const std::array<int, 3>& widths, DealPrompts& prompts, QWidget* parent)
    : QTableWidget(0, 3, parent), m_prompts(prompts)
{
    setHorizontalHeaderLabels({QStringLiteral("取样文件名"), QStringLiteral("综合改正结果"), QStringLiteral("成果文件名")});
    for (int c = 0; c < 3; ++c)
        setColumnWidth(c, widths[std::size_t(c)]);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

CorrectionRunTable::~CorrectionRunTable()
{
    // Stops after the file in progress and waits; its queued reports die with the table.
    m_run.reset();
}

void CorrectionRunTable::ShowFiles(const std::vector<std::filesystem::path>& files)
{
    setRowCount(0);
    for (const auto& file : files) {
        const int row = rowCount();
        insertRow(row);
        setItem(row, kColumnFile, centred(QString::fromStdString(file.filename().string())));
        setItem(row, kColumnState, centred(q(result_text::kWaiting)));
        setItem(row, kColumnResults, centred(QString()));
    }
}

QString CorrectionRunTable::Cell(int row, int column) const
{
    const QTableWidgetItem* i = item(row, column);
    return i ? i->text() : QString();
}

bool CorrectionRunTable::Start(CorrectionRunSettings settings)
{
    if (IsRunning())
        return false;
    // ShowFiles has put an item in every cell, so item() is not null for these columns.
    for (int r = 0; r < rowCount(); ++r) {
        item(r, kColumnState)->setText(q(result_text::kWaiting));
        item(r, kColumnResults)->setText(QString());
    }
    CorrectionRunObserver observer;
    observer.FileStarted = [this](int i) {
        if (WorkerFileStarted)
            WorkerFileStarted(i);
        // Called from another thread, invokeMethod queues the lambda in the table's thread. With
        // the table as its context object, the lambda is dropped if the table is destroyed first.
        QMetaObject::invokeMethod(this, [this, i] { fileStarted(i); });
    };
    observer.FileDone = [this](const CorrectionFileResult& r) {
        // The result is captured by value, because the worker's reference may be gone when the
        // queued call runs.
        QMetaObject::invokeMethod(this, [this, r] { fileDone(r); });
    };
    observer.Finished = [this](int, bool) { QMetaObject::invokeMethod(this, [this] { finished(); }); };
    m_run.reset(); // the last run has ended: its worker is joined here
    m_run = std::make_unique<CorrectionRun>(std::move(observer));
    if (RunningChanged)
        RunningChanged(true);
    return m_run->Start(std::move(settings));
}

void CorrectionRunTable::OnStop()
{
    // The question may run an event loop, so m_run is tested again before it is used.
    if (IsRunning() && m_prompts.AskYesNo(q(result_text::kStop)) && m_run)
        m_run->RequestStop();
}

void CorrectionRunTable::Wait()
{
    if (m_run)
        m_run->Wait();
    // The worker's last reports are still queued once it has ended; this delivers them now instead
    // of at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(this);
}

// If a run was stopped here, a finished() call still queued is dropped too, so
// RunningChanged(false) does not follow.
bool CorrectionRunTable::MayClose()
{
    if (!IsRunning())
        return true;
    if (!m_prompts.AskYesNo(q(result_text::kCloseRunning)))
        return false;
    m_run->RequestStop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_run->Wait();
    QApplication::restoreOverrideCursor();
    // The owner is going: the reports of the run are not shown any more.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    return true;
}

void CorrectionRunTable::fileStarted(int index)
{
    // A report may arrive after the table was refilled with fewer rows.
    if (index < rowCount())
        item(index, kColumnState)->setText(q(result_text::kInProgress));
}

void CorrectionRunTable::fileDone(const CorrectionFileResult& result)
{
    if (result.nIndex >= rowCount())
        return;
    QString names;
    // Folders are cut off and two spaces follow each name: "out/a.dep" and "out/b.dep" become
    // "a.dep  b.dep  ".
    for (const std::string& f : result.resultFiles)
        names += QString::fromStdString(std::filesystem::path(f).filename().string()) + QStringLiteral("  ");
    item(result.nIndex, kColumnState)->setText(q(result_text::kDone));
    item(result.nIndex, kColumnResults)->setText(names);
    for (const DealReportLine& line : result.report)
        m_prompts.Tell(QString::fromStdString(line.strText));
}

void CorrectionRunTable::finished()
{
    if (RunningChanged)
        RunningChanged(false);
    m_prompts.Tell(q(result_text::kAllDone));
}

} // namespace postprocess::ui
