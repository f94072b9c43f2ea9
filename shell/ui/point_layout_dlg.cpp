/*
 * Two dialogs for staking out a point: one chooses where the target comes from and sets the prompt
 * distances, the other shows a single point for confirmation. In the first, the public members
 * hold the values and UpdateData moves them to and from the boxes. Changing the mode saves the
 * boxes and switches between plane and geographic fields, and a library pick fills the members and
 * refreshes the boxes. Boxes are found by object names built from their numbers, so those names
 * tie the constructors to the lookups.
 */
#include "shell/ui/point_layout_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

namespace {

// Edit boxes by control id.
enum EditId {
    // The numbers serve as keys for object names: kName gives "edit1138". They must stay distinct,
    // or a lookup would return the wrong box.
    kName = 1138, kCode = 1133, kMax = 1011, kMin = 1123, kX = 1136, kY = 1137, kH = 1135,
    kLat = 1139, kLon = 1142, kHeight = 1143, kLLName = 1144, kLLCode = 1145,
};
constexpr int kPlaneEdits[] = {kName, kCode, kX, kY, kH};
constexpr int kGeographicEdits[] = {kLat, kLon, kHeight, kLLName, kLLCode};
constexpr double kCoordinateLimit = 1e15;
constexpr double kPromptLimit = 100000;

QString editName(int id)
{
    return QStringLiteral("edit%1").arg(id);
}

} // namespace

CPointLayoutDlg::CPointLayoutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("点放样"));
    auto* layout = new QVBoxLayout(this);

    auto* pointBox = new QGroupBox(QStringLiteral("放样点"), this);
    auto* grid = new QGridLayout(pointBox);
    m_modes = new QButtonGroup(this);
    const QString modeTexts[] = {QStringLiteral("选择屏幕上的参考点"), QStringLiteral("输入平面坐标"),
                                 QStringLiteral("输入经纬度(角度格式dd.mmssssss)")};
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(modeTexts[mode], pointBox);
        // The loop index becomes the button id and so the value of m_nSelMode: 0 for a point on
        // the screen, 1 for plane coordinates, 2 for latitude and longitude.
        m_modes->addButton(radio, mode);
        grid->addWidget(radio, mode, 0, 1, 3);
    }
    // idClicked comes from a click, not from setChecked, so UpdateData can set the radio button
    // without starting a mode change.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        m_nSelMode = mode;
        OnModeChanged();
    });
    auto addEdit = [&](int id, QWidget* box, QGridLayout* g, int row, int column) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(editName(id));
        g->addWidget(edit, row, column);
    };
    // Each pair shares one grid cell, plane box first. The rows follow the label order: name,
    // code, then the three coordinates.
    const std::pair<int, int> rows[] = {{kName, kLLName}, {kCode, kLLCode}, {kX, kLat}, {kY, kLon}, {kH, kHeight}};
    const QString fixedLabels[] = {QStringLiteral("点名:"), QStringLiteral("编码:")};
    const int labelIds[] = {1022, 1023, 1131};
    for (int r = 0; r < 5; ++r) {
        if (r < 2) {
            grid->addWidget(new QLabel(fixedLabels[r], pointBox), 3 + r, 0);
        } else {
            // These three labels are kept because their text depends on the mode; OnModeChanged
            // fills them.
            m_labels[r - 2] = new QLabel(pointBox);
            m_labels[r - 2]->setObjectName(QStringLiteral("label%1").arg(labelIds[r - 2]));
            grid->addWidget(m_labels[r - 2], 3 + r, 0);
        }
        // The plane and the latitude/longitude edits share their places; one set shows at a time.
        addEdit(rows[r].first, pointBox, grid, 3 + r, 1);
        addEdit(rows[r].second, pointBox, grid, 3 + r, 1);
    }
    m_libraryButton = new QPushButton(pointBox);
    m_libraryButton->setObjectName(QStringLiteral("button1134"));
    grid->addWidget(m_libraryButton, 8, 1);
    connect(m_libraryButton, &QPushButton::clicked, this, &CPointLayoutDlg::OnLibrary);
    layout->addWidget(pointBox);

    auto* promptBox = new QGroupBox(QStringLiteral("提示设置"), this);
    auto* promptGrid = new QGridLayout(promptBox);
    promptGrid->addWidget(new QLabel(QStringLiteral("最小提示距离(米):"), promptBox), 0, 0);
    addEdit(kMin, promptBox, promptGrid, 0, 1);
    promptGrid->addWidget(new QLabel(QStringLiteral("最大提示距离(米):"), promptBox), 1, 0);
    addEdit(kMax, promptBox, promptGrid, 1, 1);
    m_sound = new QCheckBox(QStringLiteral("声音提示"), promptBox);
    promptGrid->addWidget(m_sound, 2, 0, 1, 2);
    layout->addWidget(promptBox);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("进入点放样"), QDialogButtonBox::AcceptRole)->setDefault(true);
    m_exitButton = buttons->addButton(QStringLiteral("退出点放样"), QDialogButtonBox::RejectRole);
    m_exitButton->setObjectName(QStringLiteral("button1141"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The exit button and closing the dialog both end in a rejection. The flag is what tells the
    // caller that the user asked to leave stake-out.
    connect(m_exitButton, &QPushButton::clicked, this, [this] {
        m_bExitLayout = 1;
        reject();
    });
}

QLineEdit* CPointLayoutDlg::Edit(int id) const
{
    // The search also goes down into the group boxes, where the edits live. An unknown number
    // gives null, and the code here uses the result unchecked, so pass only numbers the
    // constructor created.
    return findChild<QLineEdit*>(editName(id));
}

QLabel* CPointLayoutDlg::Label(int id) const
{
    return findChild<QLabel*>(QStringLiteral("label%1").arg(id));
}

// With saving false the members are written to the boxes and the result is always true. With
// saving true the boxes are read into the members, and false means a number was refused.
bool CPointLayoutDlg::UpdateData(bool saving)
{
    struct Number {
        int id;
        double* value;
        double min, max;
    } const numbers[] = {
        {kMax, &m_dMaxPrompt, 0, kPromptLimit},
        {kMin, &m_dMinPrompt, 0, kPromptLimit},
        {kX, &m_dX, -kCoordinateLimit, kCoordinateLimit},
        {kY, &m_dY, -kCoordinateLimit, kCoordinateLimit},
        {kH, &m_dH, -kCoordinateLimit, kCoordinateLimit},
        {kLat, &m_dLatitude, -90, 90},
        {kLon, &m_dLongitude, -180, 180},
        {kHeight, &m_dHeight, -kCoordinateLimit, kCoordinateLimit},
    };
    // The texts are kept apart from the numbers because they are copied as they stand, with no
    // check that could fail.
    const std::pair<int, QString*> texts[] = {
        {kName, &m_strName}, {kCode, &m_strCode}, {kLLName, &m_strLLName}, {kLLCode, &m_strLLCode}};
    if (!saving) {
        for (const Number& n : numbers)
            Edit(n.id)->setText(NumberFieldText(*n.value));
        for (const auto& [id, text] : texts)
            Edit(id)->setText(*text);
        m_sound->setChecked(m_bSoundPrompt != 0);
        // The group returns null for a mode that has no button; the selection then stays as it is.
        if (QAbstractButton* radio = m_modes->button(m_nSelMode))
            radio->setChecked(true);
        return true;
    }
    for (const auto& [id, text] : texts)
        *text = Edit(id)->text();
    m_bSoundPrompt = m_sound->isChecked() ? 1 : 0;
    // Numbers are read in table order, whichever mode is selected, and the first refusal ends the
    // pass. If x is refused, both prompt distances are already stored, while y and the fields
    // after it keep their earlier member values.
    for (const Number& n : numbers)
        if (!ReadNumberField(this, Edit(n.id), n.min, n.max, *n.value))
            return false;
    return true;
}

void CPointLayoutDlg::SelectMode(int mode)
{
    // Uses a click rather than setChecked so that the handler runs and the fields follow the mode,
    // just as when the user chooses it.
    if (QAbstractButton* radio = m_modes->button(mode))
        radio->click();
}

void CPointLayoutDlg::OnModeChanged()
{
    // Stores what was typed before the fields change. The result is ignored: a refused number
    // brings up its message, but the mode still changes. During exec's setup the flag is off and
    // nothing is read.
    if (m_initialised)
        UpdateData(true);
    const bool typed = m_nSelMode != 0;
    for (int id : kPlaneEdits)
        Edit(id)->setEnabled(typed);
    for (int id : kGeographicEdits)
        Edit(id)->setEnabled(typed);
    m_libraryButton->setEnabled(typed);
    // With the point taken from the screen the boxes are only disabled; visibility and labels
    // matter for the two typed modes alone.
    if (!typed)
        return;
    const bool geographic = m_nSelMode == 2;
    for (int id : kPlaneEdits)
        Edit(id)->setVisible(!geographic);
    for (int id : kGeographicEdits)
        Edit(id)->setVisible(geographic);
    const QString labels[2][3] = {{QStringLiteral("坐标x:"), QStringLiteral("坐标y:"), QStringLiteral("坐标h:")},
                                  {QStringLiteral("纬度B:"), QStringLiteral("经度L:"), QStringLiteral("高程H:")}};
    // The bool serves as the row index: false picks the plane labels, true the latitude, longitude
    // and height labels.
    for (int i = 0; i < 3; ++i)
        m_labels[i]->setText(labels[geographic][i]);
    m_libraryButton->setText(geographic ? QStringLiteral("从经纬度库中选择") : QStringLiteral("从坐标库中选择"));
}

void CPointLayoutDlg::OnLibrary()
{
    LibraryPoint point;
    const bool geographic = m_nSelMode == 2;
    // A missing picker is treated like a cancelled choice. The picker is told which kind of
    // library to open.
    if (!m_picker || !m_picker(geographic, point))
        return; // no point chosen: nothing changes
    // The three coordinates of the picked point take their meaning from the mode: latitude,
    // longitude and height here, x, y and h in the other branch. The values of the other kind are
    // left alone.
    if (geographic) {
        m_strLLName = point.name;
        m_strLLCode = point.code;
        m_dLatitude = point.a;
        m_dLongitude = point.b;
        m_dHeight = point.c;
    } else {
        m_strName = point.name;
        m_strCode = point.code;
        m_dX = point.a;
        m_dY = point.b;
        m_dH = point.c;
    }
    // Only the members were changed above; this puts the picked point into the boxes.
    UpdateData(false);
}

// Prepares the dialog for each run, so the caller must set the members before calling it.
int CPointLayoutDlg::exec()
{
    // Cleared each time, or an exit from an earlier run of the same dialog object would still
    // count.
    m_bExitLayout = 0;
    UpdateData(false);
    // The flag is off while the fields are first arranged, so OnModeChanged does not read back the
    // boxes just filled and cannot raise a refusal message before the dialog is on screen.
    m_initialised = false;
    OnModeChanged();
    m_initialised = true;
    return QDialog::exec();
}

void CPointLayoutDlg::accept()
{
    // A refused number keeps the dialog open, with the values accepted before it already stored.
    if (UpdateData(true))
        QDialog::accept();
}

// Builds the confirmation from the given point. The boxes can be edited, but this code does not
// write their text back to the point.
CPtLayoutSelShowDlg::CPtLayoutSelShowDlg(const chart::RefPoint& point, QWidget* parent) : QDialog(parent), m_point(point)
{
    setWindowTitle(QStringLiteral("放样点"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("确定放该点吗？"), this), 0, 0, 1, 2);
    const bool geographic = point.latLon != 0;
    // Geographic points are shown with ten decimals, plane points with four: 1234.5 appears as
    // 1234.5000. The height follows the same choice.
    const int decimals = geographic ? 10 : 4;
    const double values[3] = {geographic ? point.B : point.point.x, geographic ? point.L : point.point.y,
                              geographic ? point.H : point.point.z};
    const QString labels[2][3] = {{QStringLiteral("坐标x:"), QStringLiteral("坐标y:"), QStringLiteral("坐标h:")},
                                  {QStringLiteral("纬度B:"), QStringLiteral("经度L:"), QStringLiteral("高程H:")}};
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("点名:"), QString::fromStdString(point.point.name)},
        {QStringLiteral("编码:"), QString::fromStdString(point.code)},
        {labels[geographic][0], QString::number(values[0], 'f', decimals)},
        {labels[geographic][1], QString::number(values[1], 'f', decimals)},
        {labels[geographic][2], QString::number(values[2], 'f', decimals)},
    };
    const int ids[] = {1044, 1086, 1009, 1010, 1045};
    for (int r = 0; r < 5; ++r) {
        auto* label = new QLabel(rows[r].first, this);
        // Labels are named by row, label0 to label4, and boxes by control number, so LabelText
        // takes an index while Text takes one of the numbers above.
        label->setObjectName(QStringLiteral("label%1").arg(r));
        grid->addWidget(label, r + 1, 0);
        auto* edit = new QLineEdit(rows[r].second, this);
        edit->setObjectName(editName(ids[r]));
        grid->addWidget(edit, r + 1, 1);
    }
    grid->addWidget(platform::ui::OkCancelButtons(this), 6, 0, 1, 2);
}

QString CPtLayoutSelShowDlg::Text(int id) const
{
    const auto* edit = findChild<QLineEdit*>(editName(id));
    // An unknown number gives an empty string, the same result as an empty box.
    return edit ? edit->text() : QString();
}

QString CPtLayoutSelShowDlg::LabelText(int index) const
{
    const auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(index));
    return label ? label->text() : QString();
}
