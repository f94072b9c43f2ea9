/*
 * Edits one receiver setup: a model picked from built-in and user-defined ones, its data format
 * and output rate, plus the command lines of a user model. The public members hold the state and
 * the widgets only mirror it. A handler that changes a model first pulls the widgets into the
 * members, then changes m_model, rebuilds the lists from it and pushes the members back out.
 * Skipping the first step would lose what the user has typed, because the last step rewrites every
 * field. Model changes stay in memory until OnSave writes them.
 */
#include "devices/ui/survey_gps_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/number_field.h"

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
const QString kFrequencyName = QStringLiteral("输出频率");
// The validator, readControls and TypedNumbersAccepted share these inclusive bounds, so they agree
// on which rates are accepted.
constexpr int kMinFrequency = 0;
constexpr int kMaxFrequency = 100;
} // namespace

CSurveyGpsPage::CSurveyGpsPage(const std::vector<GPSDevice>& builtin, std::filesystem::path deviceFolder,
                               DialogServices services, QWidget* parent)
    : QWidget(parent), m_model(builtin, std::move(deviceFolder)), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("GPS"));
    buildControls();
}

void CSurveyGpsPage::buildControls()
{
    m_cbModel = new QComboBox(this);
    m_cbFormat = new QComboBox(this);
    m_checkUse = new QCheckBox(QStringLiteral("使用设备"), this);
    m_editFrequency = new QLineEdit(this);
    m_editFrequency->setObjectName(QStringLiteral("frequency"));
    // A QIntValidator still lets unfinished input such as an empty field stand, and it does not
    // check text set by code. That is why the text is checked again when it is read.
    m_editFrequency->setValidator(new QIntValidator(kMinFrequency, kMaxFrequency, m_editFrequency));
    m_labelHz = new QLabel(QStringLiteral("HZ"), this);
    m_cbSBAS = new QComboBox(this);
    m_cbSBAS->addItems({QStringLiteral("MSAS(129,137)"), QStringLiteral("WAAS(122,134)"),
                        QStringLiteral("WAAS(135,138)"), QStringLiteral("EGNOS(120,124)"), QStringLiteral("AUTO"),
                        QStringLiteral("GAGAN(GAGAN)")});
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("GPS型号:"), this), 0, 0);
    top->addWidget(m_cbModel, 0, 1);
    top->addWidget(m_editFrequency, 0, 2);
    top->addWidget(m_labelHz, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("数据格式:"), this), 1, 0);
    top->addWidget(m_cbFormat, 1, 1);
    top->addWidget(m_cbSBAS, 1, 2, 1, 2);
    top->addWidget(m_checkUse, 2, 1);

    m_editModelName = new QLineEdit(this);
    m_lbCommands = new QListWidget(this);
    m_editCommand = new QLineEdit(this);
    m_checkHex = new QCheckBox(QStringLiteral("十六进制"), this);
    m_btnAddLine = new QPushButton(QStringLiteral("增加"), this);
    m_btnModifyLine = new QPushButton(QStringLiteral("修改"), this);
    m_btnDeleteLine = new QPushButton(QStringLiteral("删除"), this);
    m_btnSave = new QPushButton(QStringLiteral("保存"), this);
    auto* btnAddModel = new QPushButton(QStringLiteral("增加"), this);
    m_btnDeleteModel = new QPushButton(QStringLiteral("删除"), this);

    // Two buttons each read "增加" and "删除": the names tell the line's from the model's.
    m_editModelName->setObjectName(QStringLiteral("modelName"));
    m_editCommand->setObjectName(QStringLiteral("commandLine"));
    m_lbCommands->setObjectName(QStringLiteral("commandLines"));
    m_cbModel->setObjectName(QStringLiteral("model"));
    m_btnAddLine->setObjectName(QStringLiteral("addLine"));
    m_btnModifyLine->setObjectName(QStringLiteral("modifyLine"));
    m_btnDeleteLine->setObjectName(QStringLiteral("deleteLine"));
    m_btnSave->setObjectName(QStringLiteral("save"));
    btnAddModel->setObjectName(QStringLiteral("addModel"));
    m_btnDeleteModel->setObjectName(QStringLiteral("deleteModel"));

    auto* user = new QGroupBox(QStringLiteral("自定义GPS"), this);
    auto* grid = new QGridLayout(user);
    grid->addWidget(new QLabel(QStringLiteral("设置名称:"), this), 0, 0);
    grid->addWidget(m_editModelName, 0, 1);
    grid->addWidget(btnAddModel, 0, 2);
    grid->addWidget(m_btnDeleteModel, 0, 3);
    grid->addWidget(m_lbCommands, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("命令字符:"), this), 2, 0);
    grid->addWidget(m_editCommand, 2, 1, 1, 2);
    grid->addWidget(m_checkHex, 2, 3);
    auto* lineButtons = new QHBoxLayout;
    for (QPushButton* b : {m_btnAddLine, m_btnModifyLine, m_btnDeleteLine, m_btnSave})
        lineButtons->addWidget(b);
    grid->addLayout(lineButtons, 3, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(user, 1);

    // activated fires only on a user's choice. The setCurrentIndex call in showMembers therefore
    // does not come back into OnModelChanged.
    connect(m_cbModel, &QComboBox::activated, this, &CSurveyGpsPage::OnModelChanged);
    // currentRowChanged also fires when code changes the row, unlike the model list's signal, so
    // fillFormatsAndCommands blocks it while it rebuilds the list.
    connect(m_lbCommands, &QListWidget::currentRowChanged, this, &CSurveyGpsPage::OnCommandChosen);
    connect(m_btnAddLine, &QPushButton::clicked, this, &CSurveyGpsPage::OnAddCommand);
    connect(m_btnModifyLine, &QPushButton::clicked, this, &CSurveyGpsPage::OnModifyCommand);
    connect(m_btnDeleteLine, &QPushButton::clicked, this, &CSurveyGpsPage::OnDeleteCommand);
    connect(m_btnSave, &QPushButton::clicked, this, &CSurveyGpsPage::OnSave);
    connect(btnAddModel, &QPushButton::clicked, this, &CSurveyGpsPage::OnAddModel);
    connect(m_btnDeleteModel, &QPushButton::clicked, this, &CSurveyGpsPage::OnDeleteModel);
}

// The user models must be loaded before the names are listed and before m_nModel is checked, since
// the index of a user model is in range only once they are there.
void CSurveyGpsPage::OnInitDialog()
{
    m_checkUse->setVisible(m_bShowUse);
    m_cbSBAS->setVisible(m_bShowSBAS);
    m_model.LoadUserModels();
    fillModels();
    // An index outside the list falls back to the first model: the initial -1 becomes 0, and so
    // does 12 when there are 12 models.
    if (m_nModel < 0 || m_nModel >= m_model.ModelCount())
        m_nModel = 0;
    // The host gives the format as a code, while the combo box works by position, so the code is
    // turned into an entry of the chosen model's format list here.
    fillFormatsAndCommands(m_model.FormatEntryOfCode(m_nModel, m_nFormatCode));
    applyButtonState();
    showMembers();
}

void CSurveyGpsPage::fillModels()
{
    m_cbModel->clear();
    for (const std::string& name : m_model.ModelNames())
        m_cbModel->addItem(q(name));
}

// Rebuilds what depends on the model, so m_nModel must be set first. It overwrites m_nFormat and
// m_strModelName but selects nothing in the widgets. Callers finish with showMembers for that.
void CSurveyGpsPage::fillFormatsAndCommands(int formatEntry)
{
    m_cbFormat->clear();
    for (const std::string& name : m_model.FormatNames(m_nModel))
        m_cbFormat->addItem(q(name));
    m_nFormat = formatEntry;
    const GPSDevice* device = m_model.Model(m_nModel);
    // With no device behind the index the name becomes empty and the command list stays empty.
    m_strModelName = device ? q(device->strName) : QString();
    // Keeps OnCommandChosen from running while the list is cleared and refilled, when the controls
    // and members do not yet match.
    const QSignalBlocker block(m_lbCommands);
    m_lbCommands->clear();
    if (device && m_model.IsUserModel(m_nModel))
        for (const std::string& line : device->arrCommand)
            m_lbCommands->addItem(q(line));
    // The rate field belongs to the first model alone. TypedNumbersAccepted tests for the same
    // index, so the two conditions must change together or a hidden field could block OK.
    const bool rate = m_nModel == 0;
    m_editFrequency->setVisible(rate);
    m_labelHz->setVisible(rate);
}

// Only a user model can be edited, saved or deleted. The button that adds a model is left out of
// the list, so it stays usable while a built-in model is chosen.
void CSurveyGpsPage::applyButtonState()
{
    const bool user = m_model.IsUserModel(m_nModel);
    for (QPushButton* b : {m_btnAddLine, m_btnModifyLine, m_btnDeleteLine, m_btnSave, m_btnDeleteModel})
        b->setEnabled(user);
}

void CSurveyGpsPage::showMembers()
{
    m_cbModel->setCurrentIndex(m_nModel);
    m_cbFormat->setCurrentIndex(m_nFormat);
    m_checkUse->setChecked(m_bUse);
    // A text that readControls did not accept is replaced here by the last good rate: with 5
    // stored and the field emptied, 5 comes back.
    m_editFrequency->setText(QString::number(m_nFrequency));
    m_cbSBAS->setCurrentIndex(m_nSBAS);
    m_editModelName->setText(m_strModelName);
    m_editCommand->setText(m_strCommandLine);
    m_checkHex->setChecked(m_bCommandHex);
}

void CSurveyGpsPage::readControls()
{
    m_nModel = m_cbModel->currentIndex();
    m_nFormat = m_cbFormat->currentIndex();
    m_bUse = m_checkUse->isChecked();
    // A rate that is no whole number in range keeps the one before; OK refuses it by name.
    int frequency = m_nFrequency;
    // The result goes into a local first, so a refused text cannot disturb m_nFrequency.
    if (IntFieldRefusal(m_editFrequency->text(), kMinFrequency, kMaxFrequency, frequency).isEmpty())
        m_nFrequency = frequency;
    m_nSBAS = m_cbSBAS->currentIndex();
    m_strModelName = m_editModelName->text();
    m_strCommandLine = m_editCommand->text();
    m_bCommandHex = m_checkHex->isChecked();
    m_strFormatName = m_nFormat >= 0 ? m_cbFormat->itemText(m_nFormat) : QString();
}

// Compares against the text showMembers would write for the stored rate. If the host set 200, an
// untouched "200" passes although it is above 100, while a typed "150" is refused. The check works
// before or after readControls, because a refused text leaves m_nFrequency alone and still differs
// from it.
bool CSurveyGpsPage::TypedNumbersAccepted()
{
    if (m_cbModel->currentIndex() != 0 || m_editFrequency->text() == QString::number(m_nFrequency))
        return true;
    int frequency = 0;
    const QString refusal = IntFieldRefusal(m_editFrequency->text(), kMinFrequency, kMaxFrequency, frequency);
    if (refusal.isEmpty())
        return true;
    m_services.messageBox(this, QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                          NamedRefusal(kFrequencyName, refusal), QMessageBox::Ok);
    m_editFrequency->setFocus();
    return false;
}

// The name read from the controls still belongs to the previous model, and fillFormatsAndCommands
// replaces it with the new one's.
void CSurveyGpsPage::OnModelChanged(int model)
{
    readControls();
    m_nModel = model;
    m_cbSBAS->hide();
    // Another model has its own format list, so the old position means nothing. The first format
    // is taken, or -1 for no selection when the model has none.
    fillFormatsAndCommands(m_model.FormatNames(model).empty() ? -1 : 0);
    applyButtonState();
    showMembers();
}

// Copies the chosen line into the edit field. A stored "HEX:AA AA 04" appears as "AA AA 04" with
// the hex box ticked, and the box carries the mark when the line is added or replaced. A negative
// row means nothing is selected.
void CSurveyGpsPage::OnCommandChosen(int line)
{
    if (line < 0)
        return;
    readControls();
    QString text = m_lbCommands->item(line)->text();
    m_bCommandHex = text.contains(QStringLiteral("HEX:"));
    m_strCommandLine = m_bCommandHex ? text.mid(4) : text;
    showMembers();
}

// An empty reason means success, so callers can hand over a result without testing it first.
void CSurveyGpsPage::refused(const std::string& why)
{
    if (!why.empty())
        m_services.messageBox(this, QMessageBox::Warning, QGuiApplication::applicationDisplayName(), q(why),
                              QMessageBox::Ok);
}

void CSurveyGpsPage::OnAddCommand()
{
    readControls();
    if (!m_model.IsUserModel(m_nModel))
        return;
    refused(m_model.AddCommand(m_nModel, m_strCommandLine.toStdString(), m_bCommandHex));
    // The refill runs after a refusal too. The typed command survives it, since readControls
    // stored it and showMembers writes it back.
    fillFormatsAndCommands(m_nFormat);
    showMembers();
}

void CSurveyGpsPage::OnModifyCommand()
{
    readControls();
    if (!m_model.IsUserModel(m_nModel))
        return;
    // The current row has to be read before the refill, which clears the list and its selection.
    refused(m_model.ReplaceCommand(m_nModel, m_lbCommands->currentRow(), m_strCommandLine.toStdString(),
                                   m_bCommandHex));
    fillFormatsAndCommands(m_nFormat);
    showMembers();
}

void CSurveyGpsPage::OnDeleteCommand()
{
    readControls();
    m_model.RemoveCommand(m_nModel, m_lbCommands->currentRow());
    fillFormatsAndCommands(m_nFormat);
    showMembers();
}

void CSurveyGpsPage::OnAddModel()
{
    readControls();
    std::string error;
    // A negative index means nothing was added. The page is then left as it is, so the typed name
    // can be corrected.
    const int added = m_model.AddUserModel(m_strModelName.toStdString(), &error);
    if (added < 0) {
        refused(error);
        return;
    }
    // The new name must be in the combo box before showMembers selects its index.
    fillModels();
    m_nModel = added;
    fillFormatsAndCommands(0);
    applyButtonState();
    showMembers();
}

void CSurveyGpsPage::OnDeleteModel()
{
    readControls();
    if (!m_model.IsUserModel(m_nModel))
        return;
    std::string error;
    // The model hands back the index to show next, as the deleted one may now belong to another
    // model or to none.
    const int shown = m_model.RemoveUserModel(m_nModel, &error);
    refused(error);
    fillModels();
    m_nModel = shown;
    fillFormatsAndCommands(m_model.FormatNames(shown).empty() ? -1 : 0);
    applyButtonState();
    showMembers();
}

// Saves what is already in m_model and does not read the controls. A command typed but not yet
// added or used to modify a line is not part of the save.
void CSurveyGpsPage::OnSave()
{
    std::string error;
    if (!m_model.Save(&error)) {
        refused(error);
        return;
    }
    m_services.messageBox(this, QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                          QStringLiteral("数据保存完毕!"), QMessageBox::Ok);
}
