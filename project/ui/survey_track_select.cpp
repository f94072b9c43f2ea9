/*
 * Shows record files as checkable rows and turns the ticks into a list of paths. The row text is
 * shortened, so the full path is kept in m_arrRowFiles at the same index as its row; addRow
 * extends both, and accept joins them again by index. The constructor fills the list and sets the
 * file chooser that OnImport calls later. m_tracks is written only in accept, so cancelling leaves
 * it unchanged.
 */
#include "project/ui/survey_track_select.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "geodesy/convert.h"
#include "platform/paths.h"
#include "platform/ui/dialog_buttons.h"
#include "project/ui/qt_text.h"

namespace project::ui {

CSurveyTrackSelect::CSurveyTrackSelect(const std::vector<std::filesystem::path>& listed,
                                       const std::filesystem::path& dataFolder, QWidget* parent)
    : QDialog(parent), m_dataFolder(dataFolder)
{
    setWindowTitle(qs("轨迹显示"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ListTracks = new QTreeWidget(this);
    m_ListTracks->setRootIsDecorated(false);
    m_ListTracks->setColumnCount(1);
    m_ListTracks->setHeaderLabels({qs("原始测量文件名")});
    m_ListTracks->header()->setDefaultAlignment(Qt::AlignCenter);
    m_ListTracks->header()->setSectionsMovable(true);
    m_ListTracks->setColumnWidth(0, 450);
    m_ListTracks->setUniformRowHeights(true);

    auto* all = new QPushButton(qs("全选"), this);
    auto* none = new QPushButton(qs("全不选"), this);
    auto* import = new QPushButton(qs("导入"), this);
    connect(all, &QPushButton::clicked, this, &CSurveyTrackSelect::OnSelectAll);
    connect(none, &QPushButton::clicked, this, &CSurveyTrackSelect::OnSelectNone);
    connect(import, &QPushButton::clicked, this, &CSurveyTrackSelect::OnImport);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {all, none, import})
        buttons->addWidget(b);
    // The stretch takes the spare height, so OK and Cancel stay at the bottom.
    buttons->addStretch();
    auto* confirm = platform::ui::OkCancelButtons(this);
    confirm->setOrientation(Qt::Vertical);
    buttons->addWidget(confirm);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_ListTracks, 1);
    layout->addLayout(buttons);

    for (const TrackRow& row : TrackRowsOf(listed, dataFolder))
        addRow(row.path, row.bTicked, 60);

    // The file dialog opens when OnImport calls this, not here. Cancelling it gives an empty list,
    // and OnImport then adds nothing.
    m_chooseFiles = [this] {
        std::vector<std::filesystem::path> files;
        for (const QString& f : QFileDialog::getOpenFileNames(this, qs("打开文件"), QString::fromStdString(m_dataFolder.string()),
                                                             qs("原始测量文件  (*.org)")))
            files.push_back(platform::paths::fromDialogPath(f));
        return files;
    };
    resize(600, 400);
}

// A new item goes to the end of the tree, so its index is the size of m_arrRowFiles before the
// push_back: the fourth row pairs with element 3. Sorting the tree, or removing a row from one
// side alone, would give ticks to the wrong files. The tooltip keeps the whole path readable.
void CSurveyTrackSelect::addRow(const std::filesystem::path& path, bool ticked, int shortenTo)
{
    auto* item = new QTreeWidgetItem(m_ListTracks);
    item->setText(0, qs(CConvert::ShortenPath(platform::paths::pathText(path), shortenTo)));
    item->setToolTip(0, qs(platform::paths::pathText(path)));
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(0, QSize(0, 20));
    m_arrRowFiles.push_back(path);
}

void CSurveyTrackSelect::tickAll(bool ticked)
{
    for (int i = 0; i < m_ListTracks->topLevelItemCount(); ++i)
        m_ListTracks->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void CSurveyTrackSelect::OnSelectAll()
{
    tickAll(true);
}

void CSurveyTrackSelect::OnSelectNone()
{
    tickAll(false);
}

void CSurveyTrackSelect::OnImport()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!m_chooseFiles)
        return;
    for (const std::filesystem::path& file : m_chooseFiles())
        addRow(file, true, 50);
}

void CSurveyTrackSelect::accept()
{
    std::vector<TrackRow> rows;
    for (int i = 0; i < m_ListTracks->topLevelItemCount(); ++i)
        rows.push_back({m_arrRowFiles[std::size_t(i)], m_ListTracks->topLevelItem(i)->checkState(0) == Qt::Checked});
    // Must come before QDialog::accept, which closes the dialog and lets the caller read Tracks().
    m_tracks = TickedTracks(rows);
    QDialog::accept();
}

} // namespace project::ui
