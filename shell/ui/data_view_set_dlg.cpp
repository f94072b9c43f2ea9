/*
 * Builds the settings dialog in code and edits a table's rows, font and colours for the caller.
 * The public members carry the values in and out: exec passes them to the controls through
 * FillLists, and accept writes the controls back once the font size has passed its check. Row
 * changes do not touch the list widget directly. The button handlers call m_editor, which holds
 * the rows and the selection, report any message it returns, and let showRows rebuild the list
 * from it. The caller therefore sets the members before exec.
 */
#include "shell/ui/data_view_set_dlg.h"

#include "platform/ui/number_field.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/dialog_buttons.h"
#include "shell/data_view_config.h"
#include "shell/ui/color_list_box.h"
#include "shell/ui/color_picker.h"
#include "shell/ui/edit_ex.h"
#include "shell/ui/my_list.h"
#include "shell/ui/paint_helpers.h"

CDataViewSetDlg::CDataViewSetDlg(const std::vector<std::string>& displayKeys, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("设置"));
    auto* layout = new QGridLayout(this);
    auto* group = new QGroupBox(QStringLiteral("信息显示编辑"), this);
    auto* g = new QGridLayout(group);
    // The object name built from the id is the key that Control looks up, so it has to stay unique
    // within the dialog. With auto-default off, Enter does not press one of these buttons just
    // because it has the focus.
    auto button = [&](int id, const QString& text) {
        auto* b = new QPushButton(text, group);
        b->setObjectName(QStringLiteral("control%1").arg(id));
        b->setAutoDefault(false);
        return b;
    };
    g->addWidget(new QLabel(QStringLiteral("标题"), group), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("显示"), group), 0, 2);
    m_title = new CEditEx(group);
    m_title->setObjectName(QStringLiteral("control1123"));
    m_title->SetTextColor(ColorFromColorRef(kTitleRowColor));
    g->addWidget(m_title, 1, 0);
    QPushButton* addTitle = button(1054, QStringLiteral(">>"));
    g->addWidget(addTitle, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("内容"), group), 2, 0);
    m_contents = new CColorListBox(group);
    m_contents->setObjectName(QStringLiteral("control1053"));
    g->addWidget(m_contents, 3, 0, 4, 1);
    QPushButton* addContent = button(1055, QStringLiteral(">>"));
    g->addWidget(addContent, 5, 1);
    m_rows = new CColorListBox(group);
    m_rows->setObjectName(QStringLiteral("control1067"));
    // Starts in grid row 1 and is six rows tall, so it stands beside both the title box and the
    // content list, with the five edit buttons to its right in rows 1 to 5.
    g->addWidget(m_rows, 1, 2, 6, 1);
    const std::pair<int, const char*> edits[] = {{1016, "修改"}, {1032, "上移"}, {1033, "下移"}, {1035, "删除"}, {1010, "清空"}};
    QPushButton* editButtons[5] = {};
    for (int i = 0; i < 5; ++i) {
        editButtons[i] = button(edits[i].first, QString::fromUtf8(edits[i].second));
        g->addWidget(editButtons[i], 1 + i, 3);
    }
    layout->addWidget(group, 0, 0, 1, 4);

    m_fonts = new QComboBox(this);
    m_fonts->setObjectName(QStringLiteral("control1062"));
    QStringList families = QFontDatabase::families();
    families.sort();
    m_fonts->addItems(families);
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("control1063"));
    // Sizes outside the list can be typed, which is why accept checks the text before storing it.
    m_size->setEditable(true);
    m_size->addItems({"8", "9", "10", "12", "14", "16", "18", "20"});
    layout->addWidget(new QLabel(QStringLiteral("字体名称"), this), 1, 0);
    layout->addWidget(m_fonts, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("字体大小"), this), 1, 2);
    layout->addWidget(m_size, 1, 3);
    const std::pair<int, const char*> pickers[] = {{1068, "背景颜色"}, {1065, "表格颜色"}, {1064, "标题颜色"}, {1066, "内容颜色"}};
    // Grid row and label column for each picker, which itself goes one column further right: {3,
    // 2} puts the label in column 2 and the picker in column 3. The order of both tables fixes the
    // meaning of m_pickers as back, form, title, content, and FillLists and accept rely on it.
    const int places[4][2] = {{3, 2}, {3, 0}, {2, 0}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        m_pickers[i] = new CColorPicker(this);
        m_pickers[i]->setObjectName(QStringLiteral("control%1").arg(pickers[i].first));
        layout->addWidget(new QLabel(QString::fromUtf8(pickers[i].second), this), places[i][0], places[i][1]);
        layout->addWidget(m_pickers[i], places[i][0], places[i][1] + 1);
    }
    auto* defaults = new QPushButton(QStringLiteral("恢复默认值"), this);
    defaults->setObjectName(QStringLiteral("control1057"));
    defaults->setAutoDefault(false);
    auto* buttons = platform::ui::OkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    layout->addWidget(defaults, 4, 0);
    layout->addWidget(buttons, 4, 2, 1, 2);

    for (const std::string& key : displayKeys)
        m_contents->AddString(Utf8Text(key), kContentRowColor);

    connect(addTitle, &QPushButton::clicked, this, [this] {
        // An empty answer means the title was taken. Only a refusal empties the box and puts the
        // cursor back in it.
        const std::string_view refused = m_editor.AddTitle(m_title->text().toStdString());
        if (!refused.empty()) {
            report(refused);
            m_title->clear();
            m_title->setFocus();
        }
        showRows();
    });
    auto addContentRow = [this] {
        // A list can keep a current item that is no longer selected, so both are checked. Without
        // a selection the editor gets an empty string and false, and its answer is reported.
        const QListWidgetItem* chosen = m_contents->currentItem();
        const bool selected = chosen && chosen->isSelected();
        report(m_editor.AddContent(selected ? chosen->text().toStdString() : std::string(), selected));
        showRows();
    };
    connect(addContent, &QPushButton::clicked, this, addContentRow);
    connect(m_contents, &QListWidget::itemDoubleClicked, this, addContentRow);
    // Turns an editor method without arguments into a click handler. The returned lambda holds its
    // own copy of op, so it stays valid after the constructor has ended.
    auto step = [this](std::string_view (shell::DataViewRowEditor::*op)()) {
        return [this, op] {
            report((m_editor.*op)());
            showRows();
        };
    };
    connect(editButtons[0], &QPushButton::clicked, this, [this] {
        report(m_editor.Modify(m_title->text().toStdString()));
        showRows();
    });
    connect(editButtons[1], &QPushButton::clicked, this, step(&shell::DataViewRowEditor::MoveUp));
    connect(editButtons[2], &QPushButton::clicked, this, step(&shell::DataViewRowEditor::MoveDown));
    connect(editButtons[3], &QPushButton::clicked, this, step(&shell::DataViewRowEditor::Delete));
    connect(m_rows, &QListWidget::itemDoubleClicked, this, step(&shell::DataViewRowEditor::Delete));
    connect(editButtons[4], &QPushButton::clicked, this, [this] {
        m_editor.Clear();
        showRows();
    });
    connect(m_rows, &QListWidget::currentRowChanged, this, &CDataViewSetDlg::onRowSelected);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // The defaults go into the members first and reach the controls through FillLists, so the
        // members change before OK is pressed. A caller should read them only after OK.
        const shell::DataViewConfig config = shell::DefaultDataViewConfig();
        m_crBack = shell::ColorRef(config.back);
        m_crForm = shell::ColorRef(config.form);
        m_crTitle = shell::ColorRef(config.title);
        m_crContent = shell::ColorRef(config.content);
        m_nFontSize = config.fontSize;
        m_strFontName = config.fontName;
        m_arrItems = config.items;
        FillLists();
    });
}

// Finds controls at any depth, including those inside the group box, and returns null for an id
// that no control carries.
QWidget* CDataViewSetDlg::Control(int id) const
{
    return findChild<QWidget*>(QStringLiteral("control%1").arg(id));
}

void CDataViewSetDlg::report(std::string_view message)
{
    if (!message.empty())
        QMessageBox::information(this, QStringLiteral("提示"), Utf8Text(message));
}

void CDataViewSetDlg::FillLists()
{
    m_editor.Load(m_arrItems);
    showRows();
    m_size->setEditText(QString::number(m_nFontSize));
    // A font that is not installed gives -1 and the first family is shown instead; pressing OK
    // then stores that family.
    const int face = m_fonts->findText(Utf8Text(m_strFontName), Qt::MatchExactly);
    m_fonts->setCurrentIndex(face >= 0 ? face : 0);
    const shell::ColorRef colours[4] = {m_crBack, m_crForm, m_crTitle, m_crContent};
    for (int i = 0; i < 4; ++i)
        m_pickers[i]->SetColor(colours[i]);
}

void CDataViewSetDlg::showRows()
{
    // Clearing the list and setting the current row both emit currentRowChanged. Without this flag
    // onRowSelected would pass -1 to the editor during the clear, and the selection read below
    // would be lost.
    m_showing = true;
    m_rows->clear();
    for (const shell::EditorRow& row : m_editor.Rows())
        m_rows->AddString(Utf8Text(row.text), row.title ? kTitleRowColor : kContentRowColor);
    m_rows->setCurrentRow(m_editor.Selected());
    m_showing = false;
}

void CDataViewSetDlg::onRowSelected(int row)
{
    if (m_showing)
        return;
    // The editor is also told about -1, when no row is current. Only a title row is copied to the
    // title box; choosing a content row leaves what was typed there.
    m_editor.Select(row);
    if (row >= 0 && size_t(row) < m_editor.Rows().size() && m_editor.Rows()[size_t(row)].title)
        m_title->setText(Utf8Text(m_editor.Rows()[size_t(row)].text));
}

int CDataViewSetDlg::exec()
{
    // Refilled at each run, so edits left over from a cancelled run do not show up again.
    FillLists();
    return QDialog::exec();
}

void CDataViewSetDlg::accept()
{
    // A typed size is one whole number of points, refused by name otherwise (a row is as tall as it).
    int size = m_nFontSize;
    // Nothing is stored until the size has passed, so a refused size keeps the dialog open with
    // the members as they were.
    if (!ReadIntBox(this, m_size, QStringLiteral("字体大小"), kMinFontSize, kMaxFontSize, size))
        return;
    m_nFontSize = size;
    m_arrItems = m_editor.Items();
    m_strFontName = m_fonts->currentText().toStdString();
    // Same order as m_pickers: back, form, title, content.
    shell::ColorRef* colours[4] = {&m_crBack, &m_crForm, &m_crTitle, &m_crContent};
    for (int i = 0; i < 4; ++i)
        *colours[i] = m_pickers[i]->GetColor();
    QDialog::accept();
}
