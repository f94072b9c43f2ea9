/*
 * Shows the index elements that pass the filter and hands back the element position of the chosen
 * row. Each check box writes its flag straight into the filter shared through JumpListFilter(),
 * then FillList builds the list again. The choice is read from the current row only in accept.
 */
#include "sounder/ui/select_position_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "sounder/string_table.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/sounder_dialogs.h"

namespace sounder {

CSelectPositionDlg::CSelectPositionDlg(const CPulseFileIndex& index, int selection, QWidget* parent)
    : QDialog(parent), m_index(index), m_selection(selection)
{
    setWindowTitle(QString::fromStdString(LoadString(ids::JumpTitle)));
    setStyleSheet(QStringLiteral("QDialog { background: #F1F1F1; }"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumWidth(256);
    layout->addWidget(m_list);

    IndexFilter& filter = JumpListFilter();
    bool* flags[3] = {&filter.marks, &filter.rulers, &filter.settings};
    const int texts[3] = {ids::IncludeMarks, ids::IncludeRulers, ids::IncludeSettings};
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    for (int i = 0; i < 3; ++i) {
        m_filters[i] = new QCheckBox(QString::fromStdString(LoadString(texts[i])), this);
        m_filters[i]->setFont(font);
        // Set before the signal is connected: FillList uses m_ok, which does not exist yet.
        m_filters[i]->setChecked(*flags[i]);
        // The pointer is captured by value because the flags array ends with the constructor; the
        // filter it points into must live on.
        connect(m_filters[i], &QCheckBox::toggled, this, [this, flag = flags[i]](bool on) {
            *flag = on;
            FillList();
        });
        layout->addWidget(m_filters[i]);
    }
    auto* buttons = new QHBoxLayout;
    m_ok = MakeSkinButton(Tr("OK", "确定"), this, QRect(0, 0, 82, 27));
    auto* cancel = MakeSkinButton(Tr("Cancel", "取消"), this, QRect(0, 0, 82, 27));
    for (QPushButton* b : {static_cast<QPushButton*>(m_ok), static_cast<QPushButton*>(cancel)}) {
        b->setFixedSize(82, 27);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // accept is virtual, so this runs the override that stores the row.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    FillList();
}

void CSelectPositionDlg::FillList()
{
    m_list->clear();
    // m_selection does not follow clicks, so changing a filter selects by the starting position
    // again.
    const CPulseFileIndex::Rows rows = m_index.ListRows(JumpListFilter(), m_selection);
    for (int element : rows.elements) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_index.At(element).text), m_list);
        // Filtering makes row numbers differ from element positions, so each row carries its own
        // position.
        item->setData(Qt::UserRole, element);
    }
    if (rows.selected >= 0) {
        m_list->setCurrentRow(rows.selected);
        m_list->scrollToItem(m_list->currentItem());
        m_list->setFocus();
    }
    // An empty list offers nothing to jump to, so OK is disabled.
    m_ok->setEnabled(m_list->count() > 0);
}

void CSelectPositionDlg::accept()
{
    // With no current row the earlier selection stays.
    if (QListWidgetItem* item = m_list->currentItem())
        m_selection = item->data(Qt::UserRole).toInt();
    QDialog::accept();
}

} // namespace sounder
