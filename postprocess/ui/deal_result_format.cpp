/*
 * Edits one result format as two strings of item codes, one for the positioning file and one for
 * the optional depth file. The add, delete and clear handlers change a code string and then have
 * the matching read-only text rebuilt from it with the current separator, so the codes are the
 * data and the text is just a view. SetFormat loads a format into the widgets and code strings,
 * and Format gathers them back. OK passes that gathered format through a check before the dialog
 * closes, and leaving by reject asks first.
 */
#include "postprocess/ui/deal_result_format.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "platform/ui/dialog_buttons.h"
#include "postprocess/deal_format_book.h"

namespace postprocess::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QLineEdit* e) { return e->text().toStdString(); }

} // namespace

CDealResultFormat::CDealResultFormat(QWidget* parent) : QDialog(parent), prompts(DealPrompts::Boxes(this))
{
    // The widgets have to exist before the separator is set: its textChanged signal runs
    // showItemTexts, which writes to both item text fields, and build() creates those after the
    // separator.
    build();
    m_separator->setText(QStringLiteral(","));
    m_items->setCurrentRow(0);
    // The depth box starts unticked and toggled fires just on a change, so the depth controls are
    // hidden here by hand.
    showDepthControls();
}

void CDealResultFormat::build()
{
    setWindowTitle(QStringLiteral("自定义成果文件格式"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("数据列表:")));
    m_items = new QListWidget;
    for (std::string_view item : kDealItemTexts)
        m_items->addItem(q(item));
    left->addWidget(m_items);
    layout->addLayout(left);
    // A double click adds to the positioning list, even while the depth file is ticked; depth
    // items go in through the depth group's own button.
    connect(m_items, &QListWidget::itemDoubleClicked, this, [this] { OnAddItem(false); });

    auto* right = new QVBoxLayout;
    auto* head = new QGridLayout;
    m_name = new QLineEdit;
    m_description = new QLineEdit;
    m_separator = new QLineEdit;
    head->addWidget(new QLabel(QStringLiteral("名称:")), 0, 0);
    head->addWidget(m_name, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("描述:")), 1, 0);
    head->addWidget(m_description, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("分隔符:")), 2, 0);
    head->addWidget(m_separator, 2, 1);
    right->addLayout(head);
    connect(m_separator, &QLineEdit::textChanged, this, [this] { showItemTexts(); });

    // One group per file: its extension, its items as text, and add, delete and clear.
    auto fileGroup = [this](const QString& title, bool depth, QLineEdit*& ext, QLineEdit*& text) {
        auto* group = new QGroupBox(title);
        auto* grid = new QGridLayout(group);
        auto* extLabel = new QLabel(QStringLiteral("扩展名:"));
        ext = new QLineEdit;
        text = new QLineEdit;
        text->setReadOnly(true);
        grid->addWidget(extLabel, 0, 0);
        grid->addWidget(ext, 0, 1, 1, 3);
        grid->addWidget(text, 1, 0, 1, 4);
        const char* names[] = {"添加", "删除", "清除"};
        for (int k = 0; k < 3; ++k) {
            auto* button = new QPushButton(QString::fromUtf8(names[k]));
            grid->addWidget(button, 2, k + 1);
            connect(button, &QPushButton::clicked, this, [this, k, depth] {
                // k and depth are captured by value because the click comes long after fileGroup
                // has returned. k follows the order of names: 0 adds, 1 deletes the last item, 2
                // clears.
                k == 0 ? OnAddItem(depth) : k == 1 ? OnDeleteItem(depth) : OnClearItems(depth);
            });
            if (depth)
                m_depthControls.push_back(button);
        }
        // After both groups are built m_depthControls holds five widgets: three buttons, the
        // extension label and the extension field. The item text is left out, so it stays visible
        // when the depth file is off.
        if (depth)
            m_depthControls.insert(m_depthControls.end(), {extLabel, ext});
        return group;
    };
    right->addWidget(fileGroup(QStringLiteral("定位文件"), false, m_posExt, m_posText));
    m_depthFile = new QCheckBox(QStringLiteral("水深文件"));
    right->addWidget(m_depthFile);
    connect(m_depthFile, &QCheckBox::toggled, this, [this] { showDepthControls(); });
    right->addWidget(fileGroup(QStringLiteral("水深文件"), true, m_depthExt, m_depthText));
    right->addWidget(new QLabel(QStringLiteral(
        "选中数据列表中的某一项后，使用添加按钮向定位文件中添加数据项\r\n如果成果文件分为两个文件，选中水深文件后，再编辑水深文件格式")));
    right->addWidget(platform::ui::OkCancelButtons(this));
    layout->addLayout(right, 1);
}

QLineEdit* CDealResultFormat::Field(const char* name) const
{
    const std::pair<const char*, QLineEdit*> fields[] = {{"name", m_name},       {"description", m_description},
                                                         {"separator", m_separator}, {"posExt", m_posExt},
                                                         {"depthExt", m_depthExt}};
    for (const auto& [key, edit] : fields)
        if (std::strcmp(key, name) == 0)
            return edit;
    // An unknown name gives null, so callers must use the exact spelling of a key above.
    return nullptr;
}

// Setting the separator may already redraw the texts from the old codes; the closing showItemTexts
// puts that right, and also covers a separator that did not change and so sent no signal.
void CDealResultFormat::SetFormat(const DealFormatFileStruct& f)
{
    m_name->setText(qs(f.strFormatName));
    m_description->setText(qs(f.strDescription));
    m_separator->setText(qs(f.strSeparator));
    m_posExt->setText(qs(f.strPosExt));
    m_strPosCodes = f.strPosCodes;
    m_depthFile->setChecked(f.bDepthFile == 1);
    m_depthExt->setText(f.bDepthFile == 1 ? qs(f.strDepthExt) : QString());
    // Any bDepthFile value other than 1 counts as no depth file, and its extension and codes are
    // dropped. With bDepthFile 0 and leftover depth codes, the depth list comes up empty.
    m_strDepthCodes = f.bDepthFile == 1 ? f.strDepthCodes : std::string();
    m_nMode = 1;
    showItemTexts();
}

DealFormatFileStruct CDealResultFormat::Format() const
{
    DealFormatFileStruct f;
    f.bDepthFile = m_depthFile->isChecked() ? 1 : 0;
    f.strFormatName = ss(m_name);
    f.strDescription = ss(m_description);
    f.strSeparator = ss(m_separator);
    f.strPosExt = ss(m_posExt);
    f.strPosCodes = m_strPosCodes;
    // Depth codes left from before the box was unticked remain in the dialog but are not handed
    // out; ticking the box again brings them back.
    if (f.bDepthFile) {
        f.strDepthExt = ss(m_depthExt);
        f.strDepthCodes = m_strDepthCodes;
    }
    return f;
}

void CDealResultFormat::showDepthControls()
{
    for (QWidget* w : m_depthControls)
        w->setVisible(m_depthFile->isChecked());
}

void CDealResultFormat::showItemTexts()
{
    const std::string separator = ss(m_separator);
    m_posText->setText(qs(ItemCodesText(m_strPosCodes, separator)));
    m_depthText->setText(qs(ItemCodesText(m_strDepthCodes, separator)));
}

void CDealResultFormat::OnAddItem(bool depth)
{
    const int item = m_items->currentRow();
    // The row number doubles as the item code, which works because build() fills the list in
    // kDealItemTexts order. With no current row it is -1 and nothing is added.
    if (item < 0 || item >= kDealItemCount)
        return;
    std::string& codes = depth ? m_strDepthCodes : m_strPosCodes;
    codes = AppendItemCode(codes, item);
    showItemTexts();
}

void CDealResultFormat::OnDeleteItem(bool depth)
{
    std::string& codes = depth ? m_strDepthCodes : m_strPosCodes;
    codes = DropLastItemCode(codes);
    showItemTexts();
}

void CDealResultFormat::OnClearItems(bool depth)
{
    (depth ? m_strDepthCodes : m_strPosCodes).clear();
    showItemTexts();
}

void CDealResultFormat::accept()
{
    // An empty string means the format is usable; otherwise the text is shown and the dialog stays
    // open with the input intact.
    const std::string problem = DealFormatProblem(Format());
    if (!problem.empty()) {
        prompts.Tell(qs(problem));
        return;
    }
    QDialog::accept();
}

void CDealResultFormat::reject()
{
    // Answering no keeps the dialog open. m_nMode picks the wording alone; the question is asked
    // even if nothing was changed.
    if (prompts.AskYesNo(q(m_nMode == 0 ? text::kCancelNew : text::kCancelEdit)))
        QDialog::reject();
}

} // namespace postprocess::ui
