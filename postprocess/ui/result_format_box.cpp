/*
 * Fills a row with a combo box of output formats, three buttons that change the user formats, and
 * a text-size field. The format book holds the formats and the stored choice, and the box only
 * mirrors it: each command asks, changes the book, reports an error text and then calls fill() to
 * rebuild the list from the book. A pick in the box goes through OnSelect to the book. Positions
 * in the box and in the book are the same numbers, so no translation takes place between them.
 */
#include "postprocess/ui/result_format_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "postprocess/adjust_files.h"
#include "postprocess/ui/deal_result_format.h"

namespace postprocess::ui {

namespace {

// Their order fixes box positions 0 to 2; the first user format stands at 3. Reordering them would
// change the meaning of a choice that is already stored.
const char* const kBuiltInFormats[kBuiltInFormatCount] = {"BraxeVARNO格式(*.dat)", "Braxe绘图5.0格式(*.ssd)",
                                                         "DXF 格式(CAD 2000)(*.dxf)"};
constexpr std::string_view kNotANumber = "请输入一个数字.";

} // namespace

QStringList FormatBoxTexts(const std::vector<DealFormatFileStruct>& formats)
{
    QStringList texts;
    for (const char* name : kBuiltInFormats)
        texts << QString::fromUtf8(name);
    for (const DealFormatFileStruct& f : formats)
        texts << QString::fromStdString(f.strFormatName);
    return texts;
}

// Both dialogs use one rule, so the built-in DXF format always offers its text size.
bool FormatWantsTextSize(const QString& formatText)
{
    return formatText.contains(QStringLiteral("dxf"), Qt::CaseInsensitive);
}

ResultFormatBox::ResultFormatBox(std::filesystem::path formatFile, DealPrompts& prompts, QWidget* parent)
    : QWidget(parent), m_book(std::move(formatFile)), m_prompts(prompts)
{
    // The layout is installed on this widget, so it takes ownership of the controls added below,
    // which are made without a parent.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox;
    grid->addWidget(m_combo, 0, 0, 1, 3);
    m_textSizeLabel = new QLabel(QStringLiteral("字体大小"));
    m_textSize = new QLineEdit(QStringLiteral("1.000"));
    m_textSize->setMaximumWidth(70);
    grid->addWidget(m_textSizeLabel, 0, 3);
    grid->addWidget(m_textSize, 0, 4);
    const char* names[] = {"自定义格式", "编辑格式", "删除格式"};
    for (int k = 0; k < 3; ++k) {
        m_buttons.push_back(new QPushButton(QString::fromUtf8(names[k])));
        grid->addWidget(m_buttons.back(), 1, k);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { OnNewFormat(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { OnEditFormat(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { OnDeleteFormat(); });
    // fill() also changes the current index; without the flag, clearing and refilling the list
    // would store those passing positions as the user's choice.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bFilling)
            OnSelect(index);
    });
    // Writes back to format only after OK, so a cancelled dialog leaves the caller's copy as it
    // was.
    EditFormat = [this](DealFormatFileStruct& format, bool isNew) {
        CDealResultFormat dialog(this);
        if (!isNew)
            dialog.SetFormat(format);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        format = dialog.Format();
        return true;
    };

    // Loading comes before fill(), which shows the formats and the choice the book then holds.
    std::vector<std::string> messages;
    m_book.Load(messages);
    for (const std::string& m : messages)
        m_prompts.Tell(QString::fromStdString(m));
    fill();
}

void ResultFormatBox::fill()
{
    m_bFilling = true;
    m_combo->clear();
    m_combo->addItems(FormatBoxTexts(m_book.Formats()));
    const int selected = m_book.Selected();
    // A stored choice outside the list falls back to entry 1. With two user formats the box has 5
    // entries, so 4 is kept while 5 or -1 shows entry 1. The book is not changed by this, as
    // m_bFilling is still set.
    m_combo->setCurrentIndex(selected >= 0 && selected < m_combo->count() ? selected : 1);
    m_bFilling = false;
    showTextSize();
}

int ResultFormatBox::Index() const { return m_combo->currentIndex(); }

void ResultFormatBox::showTextSize()
{
    const bool wanted = FormatWantsTextSize(m_combo->currentText());
    m_textSize->setVisible(wanted);
    m_textSizeLabel->setVisible(wanted);
}

void ResultFormatBox::tellFailure(const std::string& error)
{
    if (!error.empty())
        m_prompts.Tell(QString::fromStdString(error));
}

void ResultFormatBox::OnSelect(int index)
{
    std::string error;
    if (!m_book.Select(index, error))
        tellFailure(error);
    // Follows the text now in the box, whether or not the book could store the choice.
    showTextSize();
}

void ResultFormatBox::OnNewFormat()
{
    DealFormatFileStruct format;
    format.strSeparator = ",";
    if (!EditFormat(format, true))
        return;
    std::string error;
    if (!m_book.Add(format, error))
        tellFailure(error);
    // Runs after a failure too, so that the box shows what the book really holds.
    fill();
}

void ResultFormatBox::OnEditFormat()
{
    const int index = Index();
    // A null result marks a built-in format, which can be neither edited nor deleted.
    const DealFormatFileStruct* current = m_book.UserFormat(index);
    if (!current) {
        m_prompts.Tell(q(text::kNoEditBuiltIn));
        return;
    }
    if (!m_prompts.AskYesNo(q(text::kAskEdit)))
        return;
    // The dialog works on a copy; the book's own entry changes only through Replace.
    DealFormatFileStruct format = *current;
    if (!EditFormat(format, false))
        return;
    std::string error;
    if (!m_book.Replace(index, format, error))
        tellFailure(error);
    fill();
}

void ResultFormatBox::OnDeleteFormat()
{
    const int index = Index();
    if (!m_book.UserFormat(index)) {
        m_prompts.Tell(q(text::kNoDeleteBuiltIn));
        return;
    }
    if (!m_prompts.AskYesNo(q(text::kAskDelete)))
        return;
    std::string error;
    if (!m_book.Remove(index, error))
        tellFailure(error);
    fill();
}

bool ResultFormatBox::ReadTextSize(double& size)
{
    size = 1.0;
    // Asks about visibility relative to this widget: isVisible() would also be false while the
    // dialog or page around it is hidden, and a typed size would be passed over.
    if (!m_textSize->isVisibleTo(this))
        return true;
    // Zero and negative sizes are refused with the same message as text that is no number.
    if (IsNumberText(m_textSize->text().toStdString(), &size) && size > 0.0)
        return true;
    m_prompts.Tell(q(kNotANumber));
    m_textSize->setFocus();
    m_textSize->selectAll();
    return false;
}

} // namespace postprocess::ui
