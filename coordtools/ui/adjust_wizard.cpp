/*
 * Runs a calibration from the choice of base-station mode to the finished result. RunAdjustWizard
 * opens the dialogs one after another: the mode choice, one or two pages for known points, then a
 * confirmation that can smooth incoming fixes. The pages hand their results on through the host,
 * which holds the point records, the adjust number and the flag for a second page, so a page must
 * store them before it closes. The confirmation keeps its smoothed position in its own members,
 * and the command reads them after the dialog has closed. Cancelling a dialog ends the command,
 * but points stored by pages already accepted stay in the host.
 */
#include "coordtools/ui/adjust_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "coordtools/ui/coord_ui_support.h"
#include "platform/c_number.h"
#include "platform/ui/dialog_buttons.h"
#include "project/number_text.h"
#include "project/survey_file_save.h"

namespace coordtools::ui {

namespace {

// Receiver models 0 to 3 report the base station's position.
constexpr int kModelsWithBasePosition = 4;

// Besides its texts, a page is defined by point, the index of the record in the host's Points()
// that it loads and overwrites.
struct PageTexts {
    const char* caption;
    int point;
    const char* note;
    bool nextButton;
    // Adjust number stored by each button. In the table it is point + 1 for both buttons, so the
    // page for point 2 stores 3.
    int numberOnCalibrate, numberOnNext;
};

const PageTexts& pageTexts(CAdjustWizardPage::Kind kind)
{
    // Indexed directly by Kind, so the rows must keep the order Know1, Know2, UnKnow1, UnKnow2.
    // The known-base pages edit points 0 and 1, the unknown-base pages points 1 and 2. The two
    // modes therefore share record 1, and a position entered in one shows up in the other.
    static const PageTexts texts[] = {
        {"基准站架设在已知点(向导1)", 0, "输入基准站所在已知点的坐标", true, 1, 1},
        {"基准站架设在已知点(向导2)", 1, "输入当前移动站所在已知点的坐标", false, 2, 2},
        {"基准站架设在未知点(向导1)", 1,
         "输入当前移动站所在已知点的坐标\r\n使用两点校正,请确定已经在上一个移动站完成单点校正后,选择下一步", true, 2, 2},
        {"基准站架设在未知点(向导2)", 2, "输入当前移动站所在已知点的坐标", false, 3, 3},
    };
    return texts[kind];
}

std::string f3(double v) { return project::FormatFixed(v, 3); }

} // namespace

// ---- mode

CAdjustWizardMode::CAdjustWizardMode(bool baseReceived, int gps1Type, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("校正模式选择"));
    auto* layout = new QVBoxLayout(this);
    m_known = new QRadioButton(QStringLiteral("基准站架设在已知点"));
    m_unknown = new QRadioButton(QStringLiteral("基准站架设在未知点"));
    m_known->setObjectName("known");
    m_unknown->setObjectName("unknown");
    layout->addWidget(m_known);
    layout->addWidget(m_unknown);
    auto* hint = new QLabel(QStringLiteral(
        "如果当前没有收到有效的基准站坐标，则基准站架设在已知点模式不可用，此时建议使用基准站架设在未知点模式。或者退出程序重启主机重新连接。"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(platform::ui::OkCancelButtons(this, QStringLiteral("下一步"), QStringLiteral("退出")));
    // The range test covers both ends: types 0 to 3 pass, while -1 or 4 disable the known-base
    // button. m_nMode must change together with the button, because the selection that follows
    // goes by m_nMode and would otherwise check a disabled choice.
    if (!baseReceived || gps1Type < 0 || gps1Type >= kModelsWithBasePosition) {
        m_known->setEnabled(false);
        m_nMode = 1;
    }
    (m_nMode == 0 ? m_known : m_unknown)->setChecked(true);
}

void CAdjustWizardMode::accept()
{
    // Taken from the buttons before the dialog closes, since RunAdjustWizard reads m_nMode after
    // exec returns.
    m_nMode = m_unknown->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- point pages

CAdjustWizardPage::CAdjustWizardPage(Kind kind, CAdjustWizardHost& host, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_point(pageTexts(kind).point), m_host(host)
{
    const PageTexts& t = pageTexts(kind);
    setWindowTitle(QString::fromUtf8(t.caption));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QString::fromUtf8(t.note));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* grid = new QGridLayout;
    // The order of labels and names fixes the meaning of m_edits: 0 to 2 are x, y and height, 3 is
    // the antenna height. readControls, writeControls and store rely on these indexes.
    const char* labels[] = {"坐标 X:", "坐标 Y:", "高  程:", "天线高:"};
    const char* names[] = {"knownX", "knownY", "knownH", "antennaHeight"};
    for (int i = 0; i < 4; ++i)
        m_edits[i] = addLabelledEdit(grid, i, labels[i], names[i]);
    auto* pick = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    pick->setObjectName("pick");
    pick->setToolTip(QStringLiteral("坐标管理库"));
    grid->addWidget(pick, 0, 2);
    connect(pick, &QPushButton::clicked, this, &CAdjustWizardPage::OnPick);
    m_vertical = new QRadioButton(QStringLiteral("直高"));
    m_slant = new QRadioButton(QStringLiteral("斜高"));
    m_vertical->setObjectName("vertical");
    m_slant->setObjectName("slant");
    // The ids match the values of m_nAntMode (0 vertical, 1 slant), but readControls goes by the
    // checked state of the slant button, not by the id.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_vertical, 0);
    kinds->addButton(m_slant, 1);
    grid->addWidget(m_vertical, 4, 0);
    grid->addWidget(m_slant, 4, 1);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    auto* calibrate = new QPushButton(QStringLiteral("校正"));
    calibrate->setObjectName("calibrate");
    row->addWidget(calibrate);
    // The captured t is a copy of the table row, so the lambda doesn't depend on the constructor's
    // reference. The second argument, 0, tells runPages to stop after this page.
    connect(calibrate, &QPushButton::clicked, this, [this, t] { store(t.numberOnCalibrate, 0); });
    if (t.nextButton) {
        auto* next = new QPushButton(QStringLiteral("下一步"));
        next->setObjectName("next");
        row->addWidget(next);
        // The 1 makes runPages open the second page once this one has been stored and closed.
        connect(next, &QPushButton::clicked, this, [this, t] { store(t.numberOnNext, 1); });
    }
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    row->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);

    // The page starts from the stored record, shown with three decimals: 1234.56789 appears as
    // 1234.568.
    const project::AdjustPoint& p = m_host.Points()[m_point];
    m_strKnownX = f3(p.dKnowx);
    m_strKnownY = f3(p.dKnowy);
    m_strKnownH = f3(p.dKnowh);
    m_strAntHeight = f3(p.dAnth);
    m_nAntMode = p.nAntMode;
    writeControls();
}

// Copies the texts without checking them; numbers are parsed and range-checked in store.
void CAdjustWizardPage::readControls()
{
    m_strKnownX = utf8(m_edits[0]->text());
    m_strKnownY = utf8(m_edits[1]->text());
    m_strKnownH = utf8(m_edits[2]->text());
    m_strAntHeight = utf8(m_edits[3]->text());
    m_nAntMode = m_slant->isChecked() ? 1 : 0;
}

void CAdjustWizardPage::writeControls()
{
    m_edits[0]->setText(qs(m_strKnownX));
    m_edits[1]->setText(qs(m_strKnownY));
    m_edits[2]->setText(qs(m_strKnownH));
    m_edits[3]->setText(qs(m_strAntHeight));
    (m_nAntMode == 1 ? m_slant : m_vertical)->setChecked(true);
}

// The controls are read first because writeControls refills every field. Without that step, an
// antenna height or height kind entered before picking would be replaced by the older member
// values. Leaving the library without a pick returns before writeControls, so the fields stay as
// typed.
void CAdjustWizardPage::OnPick()
{
    readControls();
    CCoordLibDlg lib(m_host.Folders(), this);
    if (lib.exec() != QDialog::Accepted || !lib.m_bPicked)
        return;
    m_strKnownX = lib.m_strX;
    m_strKnownY = lib.m_strY;
    m_strKnownH = lib.m_strH;
    writeControls();
}

// Validates the page, then commits it. The numbers are read into local copies, so a refused field
// or slant height returns with the host's record, adjust number and page flag unchanged and the
// page still open. Both flags are set before accept, because runPages looks at AdjustNextPage as
// soon as exec returns.
void CAdjustWizardPage::store(int number, int nextPage)
{
    readControls();
    project::AdjustPoint& p = m_host.Points()[m_point];
    double known[3] = {p.dKnowx, p.dKnowy, p.dKnowh};
    double antennaHeight = p.dAnth;
    NumberFields fields;
    for (int i = 0; i < 3; ++i)
        fields.bind(m_edits[i], &known[i], kCoordinateRange);
    fields.bind(m_edits[3], &antennaHeight, project::ProjectSettingsNumberRange("GPS1Anth"));
    if (!fields.read(this))
        return;
    // A slant height shorter than the antenna radius has no vertical height.
    if (!VerticalAntennaHeight(m_nAntMode, antennaHeight)) {
        Inform(this, kSlantHeightText);
        m_edits[3]->setFocus();
        return;
    }
    m_host.AdjustNumber() = number;
    m_host.AdjustNextPage() = nextPage;
    p.dKnowx = known[0];
    p.dKnowy = known[1];
    p.dKnowh = known[2];
    p.dAnth = antennaHeight;
    p.nAntMode = m_nAntMode;
    // Settings are written for each accepted page, so the first point is already saved when the
    // second page opens, even if that page is then cancelled.
    m_host.WriteProjectSettings();
    accept();
}

// ---- confirmation

CAdjustWizardTip::CAdjustWizardTip(CAdjustWizardHost& host, const std::string& modeText, QWidget* parent)
    : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("校正向导提示"));
    auto* layout = new QVBoxLayout(this);
    auto* mode = new QLabel(qs(modeText));
    mode->setObjectName("mode");
    layout->addWidget(mode);
    layout->addWidget(new QLabel(QStringLiteral("是否校正?")));
    layout->addWidget(new QLabel(QStringLiteral(
        "如果确定要校正,请务必现在首先在\r\n当前移动站对中整平后，按确定键\r\n(已知基站单点校正不用对中整平)\r\n\r\n按取消键取消校正")));
    auto* smoothRow = new QHBoxLayout;
    m_check = new QCheckBox(QStringLiteral("平滑计算"));
    m_check->setObjectName("useSmoothing");
    m_start = new QPushButton(QStringLiteral("平滑"));
    m_start->setObjectName("start");
    m_stop = new QPushButton(QStringLiteral("停止"));
    m_stop->setObjectName("stop");
    m_count = new QLabel;
    m_count->setObjectName("count");
    for (QWidget* w : {static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_stop)})
        smoothRow->addWidget(w);
    layout->addLayout(smoothRow);
    layout->addWidget(m_count);
    // Smoothing is optional: both run buttons stay off until the box is ticked, while OK is usable
    // from the start for a calibration without smoothing.
    m_start->setEnabled(false);
    m_stop->setEnabled(false);
    auto* buttons = platform::ui::OkCancelButtons(this, [this] {
        // Records the choice at the moment of OK. If the box is unticked by then, the command
        // passes no smoothed point, even when earlier runs gathered fixes.
        m_bUseSmoothing = m_check->isChecked() ? 1 : 0;
        accept();
    });
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName("ok");
    layout->addWidget(buttons);
    connect(m_check, &QCheckBox::clicked, this, &CAdjustWizardTip::OnCheck);
    connect(m_start, &QPushButton::clicked, this, &CAdjustWizardTip::OnStart);
    connect(m_stop, &QPushButton::clicked, this, &CAdjustWizardTip::OnStop);
    // The fixes arrive while the dialog is open; the working offsets are left as they are (the
    // measurement takes them off), so closing it in any way leaves the survey's conversion untouched.
    m_fixSubscription =
        m_host.AddFixListener([this](const OutGpsData& fix, bool) { SmoothFix(CalibrationFixOf(fix)); });
}

CAdjustWizardTip::~CAdjustWizardTip() = default;

// Called for each fix that the host's subscription delivers while the dialog is open. The smoother
// decides whether the fix counts: an accepted one refreshes m_ptSmooth and the shown count, and a
// result not handled here changes nothing but m_Fix.
void CAdjustWizardTip::SmoothFix(const CalibrationFix& fix)
{
    m_Fix = fix;
    switch (m_smoother.Feed(fix.quality, fix.x, fix.y, fix.h)) {
    case FixSmoother::Result::StoppedQuality:
        m_bUseSmoothing = 0;
        m_check->setChecked(false);
        Inform(this, "当前处于单点解或无效解状态，无法进行平滑处理!");
        m_start->setEnabled(false);
        m_stop->setEnabled(false);
        break;
    case FixSmoother::Result::Accepted:
        // Copies the position alone; the quality of m_ptSmooth is not set here, and
        // RunAdjustWizard takes the quality from the current fix.
        m_ptSmooth.x = m_smoother.X();
        m_ptSmooth.y = m_smoother.Y();
        m_ptSmooth.h = m_smoother.H();
        m_count->setText(QStringLiteral("次数:%1").arg(m_smoother.ShownCount()));
        break;
    default:
        break;
    }
}

void CAdjustWizardTip::OnCheck()
{
    if (m_check->isChecked()) {
        m_smoother.Stop();
        m_start->setEnabled(true);
        m_stop->setEnabled(false);
        // With the box ticked, OK requires at least one counted fix, since m_ptSmooth would
        // otherwise hold no smoothed position. Ticking it with a count of 0 turns OK off until a
        // run has been made and stopped.
        m_ok->setEnabled(m_smoother.Count() > 0);
    } else {
        m_start->setEnabled(false);
        m_stop->setEnabled(false);
        m_ok->setEnabled(true);
    }
}

void CAdjustWizardTip::OnStart()
{
    m_smoother.Start();
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    // OK stays locked during a run, so the position can't be taken while it is still changing;
    // OnStop releases it.
    m_ok->setEnabled(false);
    m_count->setText(QStringLiteral("次数:0"));
}

void CAdjustWizardTip::OnStop()
{
    m_smoother.Stop();
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    // A run stopped before any fix was counted leaves OK off. The user can start again, or untick
    // the box to go on without smoothing.
    m_ok->setEnabled(m_smoother.Count() > 0);
}

// ---- the command

namespace {

// Returns true when the pages ended with a stored point, false when one was cancelled. The second
// page opens only if the first stored 1 in AdjustNextPage, so a calibration from one point skips
// it.
bool runPages(CAdjustWizardHost& host, QWidget* parent, CAdjustWizardPage::Kind first, CAdjustWizardPage::Kind second)
{
    CAdjustWizardPage page1(first, host, parent);
    if (page1.exec() != QDialog::Accepted)
        return false;
    if (host.AdjustNextPage() != 1)
        return true;
    CAdjustWizardPage page2(second, host, parent);
    return page2.exec() == QDialog::Accepted;
}

} // namespace

void RunAdjustWizard(CAdjustWizardHost& host, QWidget* parent)
{
    CAdjustWizardMode mode(host.BaseReceived(), host.Gps1Type(), parent);
    if (mode.exec() != QDialog::Accepted)
        return;
    const bool known = mode.m_nMode == 0;
    if (!(known ? runPages(host, parent, CAdjustWizardPage::Know1, CAdjustWizardPage::Know2)
                : runPages(host, parent, CAdjustWizardPage::UnKnow1, CAdjustWizardPage::UnKnow2)))
        return;
    host.Beep();
    if (!known && host.AdjustNumber() < 2) {
        Inform(parent, kMissingPointsText);
        return;
    }
    CAdjustWizardTip tip(host, known ? "基准站架设在已知点上" : "基准站架设在未知点上", parent);
    if (tip.exec() != QDialog::Accepted)
        return;
    // Read after the confirmation closes, so the measurement uses the fix current at OK and not
    // the one from when the wizard was opened.
    const CalibrationFix fix = host.CurrentFix();
    // The smoothed point is passed by address and belongs to tip, which must stay in scope until
    // this call returns. A null pointer means that no smoothing was chosen.
    const CalibrationFix measured = TakeMeasurement(host.WorkingPar(), host.AdjustNumber(), fix,
                                                    tip.m_bUseSmoothing ? &tip.m_ptSmooth : nullptr,
                                                    host.BasePosition());
    // The quality is set from the current fix, so FinishCalibration judges that quality whatever
    // TakeMeasurement returned in the field.
    CalibrationFix withQuality = measured;
    withQuality.quality = fix.quality;
    // The callback puts the not-fixed question to the user and returns true for Yes alone; whether
    // and when to ask is left to FinishCalibration.
    const CalibrationOutcome outcome =
        FinishCalibration(host, known ? CalibrationMode::KnownBase : CalibrationMode::UnknownBase, withQuality,
                          [parent] {
                              return project::ui::ShowMessageBox(parent, kNotFixedQuestion, kPromptCaption,
                                                                 project::MsgButtons::YesNo,
                                                                 project::MsgIcon::Question) == project::MsgResult::Yes;
                          });
    if (outcome == CalibrationOutcome::AntennaHeightRefused)
        Inform(parent, kSlantHeightText);
}

} // namespace coordtools::ui
