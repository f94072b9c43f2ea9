/*
 * Edits the control points from which conversion parameters are solved, and loads and saves them
 * as .cot files. The points live as texts in m_rows, and the table is just a picture of them that
 * showRows redraws. Adding, editing, deleting or switching a point goes through changed, which
 * marks the list modified and solves again; the solve refreshes m_solution, the solution codes in
 * m_context and the table. Saving and closing with OK both ask for consent when the solution is
 * over its limits, and OK won't close while changes are unsaved. CTextFormDlg is the base of the
 * input forms and passes values in and out through m_texts.
 */
#include "coordtools/ui/control_lib_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "coordtools/library_text.h"
#include "coordtools/ui/coord_ui_support.h"
#include "geodesy/point_conversion.h"
#include "platform/c_number.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

namespace coordtools::ui {

namespace {

constexpr std::string_view kModifiedText = "当前数据进行了修改,请先保存数据！";


// The order must match the column titles set in the CControlLib constructor, and showRows reads
// exactly 11 entries per row.
std::vector<std::string> columns(const ControlPointText& t)
{
    return {t.name, t.knownX, t.knownY, t.knownH, t.rawX, t.rawY, t.rawH, t.planeResidual, t.heightResidual,
            t.usePlane, t.useHeight};
}

} // namespace

// ---- small dialogs

namespace {

// A text the form has taken, or a library's entry the library's form took: one number as a whole.
double wholeNumber(const std::string& text) { return platform::parseWholeFinite(text).value_or(0.0); }

} // namespace

// Fields from index firstNumber on must hold numbers. With 1, field 0 is free text such as a point
// name; with 0, each field is numeric. m_texts gets one entry per label, and callers that assign
// it must keep that size, because refresh indexes it by field.
CTextFormDlg::CTextFormDlg(QWidget* parent, const char* caption, std::vector<const char*> labels,
                           std::size_t firstNumber, const char* note)
    : QDialog(parent), m_texts(labels.size()), m_firstNumber(firstNumber)
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    if (note)
        layout->addWidget(new QLabel(QString::fromUtf8(note)));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < labels.size(); ++i)
        m_edits.push_back(addLabelledEdit(grid, static_cast<int>(i), labels[i], ("field" + std::to_string(i)).c_str()));
    layout->addLayout(grid);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

// Callers fill m_texts after construction, so the fields are loaded here, just before the form is
// shown.
int CTextFormDlg::exec()
{
    refresh();
    return QDialog::exec();
}

void CTextFormDlg::refresh()
{
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(qs(m_texts[i]));
}

// Adds a button that works on the form's texts. The typed values are first copied into m_texts, so
// fields the action leaves alone survive the refresh. When the action returns false the fields
// aren't refreshed, and anything it changed halfway is dropped, because the next press or OK reads
// the fields again.
void CTextFormDlg::addAction(const char* text, const char* name, std::function<bool()> action)
{
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    layout()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, action] {
        for (std::size_t i = 0; i < m_edits.size(); ++i)
            m_texts[i] = utf8(m_edits[i]->text());
        if (action())
            refresh();
    });
}

// Checks the fields in order and stops at the first refused one, with the focus on it and the form
// still open. m_texts is updated after the whole form has passed, so it never holds a mix of
// checked and unchecked input.
void CTextFormDlg::accept()
{
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        QLineEdit* edit = m_edits[i];
        // Receives the parsed number, which isn't used further: the form hands back the text as
        // typed.
        double value = 0.0;
        if (const QString refusal = i >= m_firstNumber ? NumberFieldRefusal(edit->text(), kCoordinateRange.min,
                                                                           kCoordinateRange.max, value)
                                                       : QString();
            !refusal.isEmpty()) {
            Inform(this, utf8(NamedRefusal(NumberFieldName(this, edit), refusal)));
            edit->setFocus();
            return;
        }
        if (!CheckStorableFields(this, {edit}))
            return;
    }
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_texts[i] = utf8(m_edits[i]->text());
    QDialog::accept();
}

CControlLibTip::CControlLibTip(QWidget* parent, const std::string& lines) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("超限提示"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(qs(lines + "使用该控制点坐标文件,可能会产生错误的测量结果。 确定使用吗?"));
    text->setObjectName("warning");
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

// ---- the control-point library

CControlLib::CControlLib(ControlLibContext context, QWidget* parent) : QDialog(parent), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("求转换参数"));
    auto* layout = new QHBoxLayout(this);
    m_list = new QTableWidget(0, 11, this);
    m_list->setObjectName("points");
    const char* titles[] = {"点名",     "已知北坐标", "已知东坐标", "已知高程", "原始北坐标", "原始东坐标",
                            "原始高程", "水平精度",   "高程精度",   "使用水平", "使用高程"};
    const int widths[] = {60, 110, 110, 80, 110, 110, 80, 80, 80, 80, 80};
    for (int c = 0; c < 11; ++c) {
        m_list->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(titles[c])));
        m_list->setColumnWidth(c, widths[c]);
    }
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Dragging a header changes just the visual order. Logical column numbers stay the same, so
    // showRows still writes each text under its own title.
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->setMinimumWidth(900);
    layout->addWidget(m_list, 1);

    auto* buttons = new QVBoxLayout;
    auto add = [&](const char* text, const char* name, auto slot) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    add("增加", "add", [this] {
        ControlPointText row;
        if (RunAddWizard(row)) {
            m_rows.push_back(row);
            changed();
        }
    });
    add("编辑", "edit", [this] { OnEdit(); });
    add("删除", "delete", [this] { OnDelete(); });
    add("清除", "clear", [this] { OnClear(); });
    add("打开", "open", [this] { OnOpen(); });
    add("保存", "save", [this] { SaveControlPointFile(); });
    add("设置", "setup", [this] { OnSetup(); });
    add("On/Off", "onOff", [this] { OnOnOff(); });
    buttons->addStretch();
    add("确定", "ok", [this] { accept(); });
    add("取消", "cancel", [this] { reject(); });
    layout->addLayout(buttons);

    // The projection must be in the solver before the file is read, because a successful read
    // solves at once.
    LoadProjection(m_solver, m_context.working);
    m_strPath = m_context.working.szConF;
    // The error_code overload keeps a bad path from throwing. If the project's file doesn't exist,
    // the dialog opens with an empty list and no message.
    std::error_code ec;
    if (!m_strPath.empty() && std::filesystem::is_regular_file(m_strPath, ec))
        ReadControlPointText(m_strPath);
}

void CControlLib::showRows()
{
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const std::vector<std::string> texts = columns(m_rows[r]);
        for (int c = 0; c < 11; ++c) {
            auto* item = new QTableWidgetItem(qs(texts[c]));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // redraws don't leak.
            m_list->setItem(r, c, item);
        }
    }
}

// Returns -1 without a selection. The table isn't sorted and showRows fills it in list order, so
// the row number is also the index into m_rows.
int CControlLib::selectedRow() const
{
    const auto rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// Solves with the current rows and fitting settings, then copies the solution codes into the
// context. The table is redrawn last, so it shows the rows as the solve left them. It doesn't
// touch m_bModified, which lets loading a file or changing the settings solve without marking the
// list as edited.
void CControlLib::SolveParameters()
{
    coordtools::SolveParameters(m_rows, m_context.nPlaneNihe, m_context.nCurveNihe, m_solver, m_solution);
    m_context.nPlaneSolution = m_solution.nPlaneSolution;
    m_context.nHeightSolution = m_solution.nHeightSolution;
    if (m_solution.fitSingular) {
        project::ui::ShowMessageBox(this, kMatrixSingularText, kMatrixSingularCaption);
        Inform(this, kHeightFitFallbackText);
    }
    showRows();
}

void CControlLib::changed()
{
    m_bModified = 1;
    SolveParameters();
}

bool CControlLib::ReadControlPointText(const std::string& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = ReadControlPointFile(path, m_context.working, m_projector, m_rows);
    // The cursor is restored before a possible error message, so the message box doesn't appear
    // under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!read) {
        Inform(this, "打开控制点文件错误,请检查");
        return false;
    }
    SolveParameters();
    return true;
}

// True means go on: either the solution is within limits or the user accepted the warning. Saving
// and closing both depend on it.
bool CControlLib::confirmOverLimit()
{
    if (m_solution.WithinLimits())
        return true;
    CControlLibTip tip(this, OverLimitText(m_solution));
    return tip.exec() == QDialog::Accepted;
}

void CControlLib::SaveControlPointFile()
{
    // The limits are checked before a file is chosen, so declining the warning writes nothing and
    // leaves the modified flag as it was.
    if (!confirmOverLimit())
        return;
    const QString name = m_chooseFile(true, QStringLiteral("保存控制点文件"), qs(m_context.folders.adjustFolder.string()),
                                      QStringLiteral("控制点文件 (*.cot)"), QStringLiteral("cot"));
    if (name.isEmpty())
        return;
    m_strPath = WithCotExtension(utf8(name));
    if (!coordtools::SaveControlPointFile(m_strPath, m_rows, m_context.working, m_projector)) {
        // The list stays modified and the dialog open, so nothing is lost.
        Inform(this, "创建文件失败！");
        return;
    }
    Inform(this, "保存成功!");
    // Cleared after a successful write alone; accept and reject use this flag to protect unsaved
    // points.
    m_bModified = 0;
}

// Fills entries 0 to 3 with name, x, y and h, so the calling form must have its first four fields
// in that order. Later entries, such as the raw coordinates of the edit form, aren't touched.
// Returns false without changes when nothing was picked.
bool CControlLib::pickPlane(std::vector<std::string>& texts)
{
    CCoordLibDlg lib(m_context.folders, this);
    if (lib.exec() != QDialog::Accepted || !lib.m_bPicked)
        return false;
    texts[0] = lib.m_strName;
    texts[1] = lib.m_strX;
    texts[2] = lib.m_strY;
    texts[3] = lib.m_strH;
    return true;
}

// Raw coordinates from the geodetic library or typed: latitude and longitude projected alone.
bool CControlLib::pickRaw(std::string& x, std::string& y, std::string& h)
{
    QDialog choice(this);
    choice.setWindowTitle(QStringLiteral("增加点(原始坐标)"));
    auto* layout = new QVBoxLayout(&choice);
    layout->addWidget(new QLabel(QStringLiteral("增加控制点第二步:控制点的原始坐标\r\n可以通过以上两种方式得到")));
    // Set by the button pressed: 1 takes the point from the geodetic library, 2 opens the form for
    // typing. Both branches then leave latitude and longitude as packed numbers and the height as
    // text.
    int way = 0;
    for (auto [text, name, value] : {std::tuple{"从经纬度坐标库选点", "fromLibrary", 1},
                                     std::tuple{"输入大地坐标", "typeIn", 2}}) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(name);
        layout->addWidget(b);
        // The value is copied into v because a structured binding can't be captured directly in
        // C++17.
        connect(b, &QPushButton::clicked, &choice, [&choice, &way, v = value] {
            way = v;
            choice.accept();
        });
    }
    if (choice.exec() != QDialog::Accepted)
        return false;
    double lat = 0, lon = 0;
    if (way == 1) {
        CBLHCoordLib lib(m_context.folders, this);
        if (lib.exec() != QDialog::Accepted || !lib.m_bPicked)
            return false;
        // A text that isn't one whole finite number becomes 0 here and gives no message.
        lat = wholeNumber(lib.m_strB);
        lon = wholeNumber(lib.m_strL);
        h = lib.m_strH;
    } else {
        CTextFormDlg input(this, "输入大地坐标", {"纬度:", "经度:", "高程:"}, 0,
                           "输入大地坐标格式为dd.mmssssss\r\n例:23度07分59.1234秒,则输入\r\n23.07591234 \r\n本软件经纬度都采用此输入方式");
        input.m_texts = {"0", "0", "0"};
        if (input.exec() != QDialog::Accepted)
            return false;
        lat = wholeNumber(input.m_texts[0]);
        lon = wholeNumber(input.m_texts[1]);
        h = input.m_texts[2];
    }
    // Only latitude and longitude are projected. h has already been set when this fails, so
    // callers must ignore the outputs on false; both do.
    return ProjectRawPoint(m_context.working, m_projector, lat, lon, x, y);
}

// Collects a point in three steps: known plane coordinates, raw position, then the raw values with
// the antenna height. Cancelling any step returns false with row untouched, so the caller adds
// nothing.
bool CControlLib::RunAddWizard(ControlPointText& row)
{
    class KnownStep : public CTextFormDlg {
    public:
        KnownStep(CControlLib* owner)
            : CTextFormDlg(owner, "增加点(已知平面坐标)", {"点 名:", "坐标x:", "坐标y:", "坐标h:"}, 1,
                           "增加控制点第一步:\r\n输入控制点的已知平面坐标\r\n使用右上角的选点按钮可以从坐标管理库中选取已录入的已知点坐标。")
        {
            addAction("选点", "pick", [this, owner] { return owner->pickPlane(m_texts); });
        }
    };
    KnownStep known(this);
    if (known.exec() != QDialog::Accepted)
        return false;
    std::string x, y, h;
    if (!pickRaw(x, y, h))
        return false;
    CTextFormDlg end(this, "增加点(原始坐标)", {"坐标X:", "坐标Y:", "坐标H:", "天线高:"}, 0,
                     "注意读取基准站或当前点坐标时必须输入对应基准站或当前点的天线高");
    // The projected x and y are offered for correction, and what the form holds at OK is what gets
    // stored. The height is rewritten with three decimals and the antenna height starts at 0.
    end.m_texts = {x, y, Fixed3(wholeNumber(h)), "0"};
    if (end.exec() != QDialog::Accepted)
        return false;
    // The stored raw height is the entered height less the antenna height: 52.300 with an antenna
    // of 1.800 gives 50.500.
    const double height = wholeNumber(end.m_texts[2]) - wholeNumber(end.m_texts[3]);
    // Residuals start empty because the point hasn't been part of a solve yet; the two "Y" marks
    // include it in both the plane and the height solution.
    row = ControlPointText{known.m_texts[0], known.m_texts[1], known.m_texts[2], known.m_texts[3], end.m_texts[0],
                           end.m_texts[1], Fixed3(height), "", "", "Y", "Y"};
    return true;
}

void CControlLib::OnEdit()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    class EditDlg : public CTextFormDlg {
    public:
        EditDlg(CControlLib* owner)
            : CTextFormDlg(owner, "编辑控制点",
                           {"点 名:", "已知坐标x:", "已知坐标y:", "已知坐标h:", "原始坐标X:", "原始坐标Y:", "原始坐标H:"}, 1)
        {
            addAction("选已知点", "pickKnown", [this, owner] { return owner->pickPlane(m_texts); });
            // Entries 4 to 6 are the raw fields. The height is taken over as picked, since this
            // form has no antenna height to subtract.
            addAction("选原始点", "pickRaw", [this, owner] { return owner->pickRaw(m_texts[4], m_texts[5], m_texts[6]); });
        }
    };
    EditDlg dlg(this);
    // The reference stays valid because the form is modal and its actions change just their own
    // texts, not m_rows.
    ControlPointText& row = m_rows[r];
    dlg.m_texts = {row.name, row.knownX, row.knownY, row.knownH, row.rawX, row.rawY, row.rawH};
    if (dlg.exec() != QDialog::Accepted)
        return;
    const auto& t = dlg.m_texts;
    row.name = t[0];
    row.knownX = t[1];
    row.knownY = t[2];
    row.knownH = t[3];
    row.rawX = t[4];
    row.rawY = t[5];
    row.rawH = t[6];
    // OK counts as a change even if no text differs. The use marks aren't part of the form and
    // keep their values.
    changed();
}

void CControlLib::OnDelete()
{
    const int r = selectedRow();
    if (r < 0 || !AskYesNo(this, "确定要删除该项吗?"))
        return;
    m_rows.erase(m_rows.begin() + r);
    changed();
}

void CControlLib::OnClear()
{
    if (m_rows.empty() || !AskYesNo(this, "确实要清除所有数据吗?"))
        return;
    // Does by hand what changed does for other edits, but without solving: the solution and both
    // codes are reset directly, then the empty table is drawn.
    m_rows.clear();
    m_solution = {};
    m_context.nPlaneSolution = m_context.nHeightSolution = 0;
    m_bModified = 1;
    showRows();
}

void CControlLib::OnOpen()
{
    const QString name = m_chooseFile(false, QStringLiteral("打开控制点文件"), qs(m_context.folders.adjustFolder.string()),
                                      QStringLiteral("控制点文件 (*.cot)"), {});
    if (name.isEmpty() || !AskYesNo(this, "确定打开该文件吗?"))
        return;
    m_strPath = utf8(name);
    ReadControlPointText(m_strPath);
}

void CControlLib::OnSetup()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("控制点坐标库设置"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* grid = new QGridLayout;
    QComboBox* combos[2];
    const char* labels[] = {"高程平面拟合至少已知点个数:", "高程曲面拟合至少已知点个数:"};
    const QStringList items[] = {{"3", "4"}, {"6", "7"}};
    // The settings hold list positions, not point counts. For the plane fit 0 means 3 points and 1
    // means 4; for the surface fit 0 means 6 and 1 means 7.
    const int current[] = {m_context.nPlaneNihe, m_context.nCurveNihe};
    for (int i = 0; i < 2; ++i) {
        combos[i] = new QComboBox;
        combos[i]->setObjectName(i == 0 ? "planeMinimum" : "surfaceMinimum");
        combos[i]->addItems(items[i]);
        combos[i]->setCurrentIndex(current[i]);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i])), i, 0);
        grid->addWidget(combos[i], i, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(platform::ui::OkCancelButtons(&dlg));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // A stored position outside the list leaves the combo without a selection, and currentIndex is
    // then -1; max turns that into the first choice.
    m_context.nPlaneNihe = std::max(0, combos[0]->currentIndex());
    m_context.nCurveNihe = std::max(0, combos[1]->currentIndex());
    if (m_context.writeProjectSettings)
        m_context.writeProjectSettings();
    // The points themselves are unchanged, so this solves again without marking the list modified.
    SolveParameters();
}

void CControlLib::OnOnOff()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("点属性"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* name = new QLineEdit(qs(m_rows[r].name));
    name->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("点 名:")));
    layout->addWidget(name);
    auto* plane = new QCheckBox(QStringLiteral("使用该点平面"));
    auto* height = new QCheckBox(QStringLiteral("使用该点高程"));
    plane->setObjectName("usePlane");
    height->setObjectName("useHeight");
    // Any mark other than "Y" shows as unticked, and OK then stores it as "N".
    plane->setChecked(m_rows[r].usePlane == "Y");
    height->setChecked(m_rows[r].useHeight == "Y");
    layout->addWidget(plane);
    layout->addWidget(height);
    layout->addWidget(platform::ui::OkCancelButtons(&dlg));
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rows[r].usePlane = plane->isChecked() ? "Y" : "N";
    m_rows[r].useHeight = height->isChecked() ? "Y" : "N";
    changed();
}

// With unsaved changes OK starts a save and returns even if it succeeds, so a second OK is needed
// to close. An empty list may be accepted after a question, with the solution and its codes set to
// zero.
void CControlLib::accept()
{
    if (m_bModified) {
        Inform(this, kModifiedText);
        SaveControlPointFile();
        return;
    }
    if (m_rows.empty()) {
        if (!AskYesNo(this, "控制点个数为0,确定吗?"))
            return;
        m_context.nPlaneSolution = m_context.nHeightSolution = 0;
        m_solution = {};
    }
    if (!confirmOverLimit())
        return;
    QDialog::accept();
}

void CControlLib::reject()
{
    // Yes means stay and save, so the dialog remains open; No drops the changes and closes. Escape
    // and the window's close button also arrive here.
    if (m_bModified && AskYesNo(this, kModifiedText))
        return;
    QDialog::reject();
}

} // namespace coordtools::ui
