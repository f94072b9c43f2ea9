/*
 * Runs the sound-velocity calibration and hands back one velocity, or none. The main dialog gets
 * it from the two typed texts in OnCalculate, or from OnWizard, which runs up to three step
 * dialogs in turn and passes their velocities to the result dialog for averaging. Inside a step
 * the order is Apply, Mark, then Next or Finish, and the enabled buttons hold the user to it.
 * Steps reach the sounder through the callbacks of BarCheckHost, which must all be set.
 */
#include "sounder/ui/sound_speed_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/sounder_dialogs.h"

namespace sounder {
namespace {

// UpdateValues(true) parses this text back with the same kUnitLength, so the two must stay in
// step.
QString velocityText(double v)
{
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", v, kUnitLength, 0);
    return QString::fromStdString(text);
}

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QLineEdit* readOnlyEdit(QWidget* parent, QRect geometry)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setGeometry(geometry);
    return e;
}

} // namespace

QString VelocityResultText(double previous, double calibrated)
{
    const QString unit = QString::fromStdString(LoadString(ids::VelocityUnit));
    return QString::fromStdString(LoadString(ids::PreviousVelocity)) + velocityText(previous) + unit + QLatin1Char(',') +
           QString::fromStdString(LoadString(ids::CalibratedVelocity)) + velocityText(calibrated) + unit;
}

// ---------------------------------------------------------------------------------------------

CThanDepth::CThanDepth(int step, double velocity, double draft, BarCheckHost host, QWidget* parent)
    : CSkinDialog(parent), m_step(step), m_current(velocity), m_draft(draft), m_host(std::move(host)),
      m_barDepth(5 * step)
{
    // step must be 1 to 3: it indexes this table as step - 1, and the starting bar depth is 5 *
    // step, so step 2 opens at 10 m.
    const char* steps[][2] = {{"Step1", "步骤一"}, {"Step2", "步骤2"}, {"Step3", "步骤3"}};
    setWindowTitle(Tr(steps[step - 1][0], steps[step - 1][1]));
    setFixedSize(440, 300);
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &CThanDepth::OnCloseButton);

    MakeSkinLabel(Tr("Bar at:", "比对板深度:"), this, QRect(20, 45, 110, 24));
    m_barText = readOnlyEdit(this, QRect(130, 45, 100, 24));
    // Two rows of seven: 8 gives i = 6, the end of the first row (x = 368, y = 80), and 9 gives i
    // = 7, the start of the second (x = 20, y = 114).
    for (int n = 2; n <= 15; ++n) {
        const int i = n - 2;
        auto* b = MakeSkinButton(QString::number(n), this, QRect(20 + (i % 7) * 58, 80 + (i / 7) * 34, 48, 28));
        b->setObjectName(QStringLiteral("depth%1").arg(n));
        connect(b, &QPushButton::clicked, this, [this, n] { OnDepth(n); });
    }
    MakeSkinLabel(Tr("Sounder Reads:", "测深仪读数:"), this, QRect(20, 155, 110, 24));
    m_readingText = readOnlyEdit(this, QRect(130, 155, 100, 24));
    const QString velocityLabel = Tr("Cal Velocity %1:", "校正声速%1:").arg(step);
    MakeSkinLabel(velocityLabel, this, QRect(20, 189, 110, 24));
    m_velocityText = readOnlyEdit(this, QRect(130, 189, 100, 24));
    MakeSkinLabel(Tr("/s", "/秒"), this, QRect(234, 189, 30, 24));

    const int y = height() - 45;
    auto* apply = MakeSkinButton(Tr("Apply", "应用"), this, QRect(20, y, 82, 30));
    m_mark = MakeSkinButton(Tr("Mark", "打标"), this, QRect(125, y, 82, 30));
    m_next = MakeSkinButton(Tr("Next", "下一步"), this, QRect(230, y, 82, 30));
    m_finish = MakeSkinButton(Tr("Finish", "完成"), this, QRect(335, y, 82, 30));
    apply->setObjectName(QStringLiteral("apply"));
    m_mark->setObjectName(QStringLiteral("mark"));
    m_next->setObjectName(QStringLiteral("next"));
    m_finish->setObjectName(QStringLiteral("finish"));
    connect(apply, &QPushButton::clicked, this, &CThanDepth::OnApply);
    connect(m_mark, &QPushButton::clicked, this, &CThanDepth::OnMark);
    connect(m_next, &QPushButton::clicked, this, &CThanDepth::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CThanDepth::OnFinish);

    m_mark->setEnabled(false);
    m_next->setEnabled(false);
    m_finish->setEnabled(false);
    UpdateValues(false);
}

// Looks a button up by its object name, such as depth5 or mark; null when no child has that name.
CTraButton* CThanDepth::Button(const char* name) const { return findChild<CTraButton*>(QString::fromLatin1(name)); }

// With save false the members are written to the texts. With save true the texts are parsed back,
// so with metres displayed a velocity of 1498.237, shown as 1498.24, becomes 1498.24. A text that
// does not parse leaves its member unchanged.
void CThanDepth::UpdateValues(bool save)
{
    if (save) {
        // The step's own read-only texts: shown with two decimals and read back as shown.
        auto shown = [](const QLineEdit* edit, double current) {
            return CLengthCtrl::ReadMetricValue(edit->text().toStdString(), kUnitLength).value_or(current);
        };
        m_barDepth = int(shown(m_barText, m_barDepth));
        m_velocity = float(shown(m_velocityText, m_velocity));
        m_reading = float(shown(m_readingText, m_reading));
        return;
    }
    m_barText->setText(velocityText(m_barDepth));
    m_velocityText->setText(velocityText(m_velocity));
    m_readingText->setText(velocityText(m_reading));
}

// A new bar depth makes an earlier mark stale, so the step goes back to Apply, which switches
// compare mode on for the new depth. The old reading and velocity stay on show until the next
// mark.
void CThanDepth::OnDepth(int metres)
{
    m_barDepth = metres;
    m_mark->setEnabled(false);
    m_next->setEnabled(false);
    m_finish->setEnabled(false);
    UpdateValues(false);
}

void CThanDepth::OnApply()
{
    if (!m_host.sounderRunning())
        m_host.startAuto();
    // Asked again because the start may not have taken; without a running sounder, compare mode is
    // not switched on and Mark is not enabled.
    if (!m_host.sounderRunning())
        return;
    m_mark->setEnabled(true);
    m_host.setCompare(m_barDepth, true);
}

void CThanDepth::OnMark()
{
    // The mark comes first: markedDepth gives the reading that belongs to it, and the velocity is
    // calculated from that reading.
    m_host.mark();
    m_reading = m_host.markedDepth();
    m_velocity = BarCheckVelocity(m_barDepth, m_draft, m_current, m_reading);
    // Step 3 is the last, so Next stays off there; Finish may end the check after any marked step.
    m_next->setEnabled(m_step < 3);
    m_finish->setEnabled(true);
    UpdateValues(false);
}

void CThanDepth::OnNext()
{
    // Set before accept() because OnWizard decides by EndStateOf() and not by the dialog's return
    // code. The velocity is not rounded to the shown decimals here, unlike in OnFinish.
    m_end = kNext;
    m_host.setCompare(m_barDepth, false);
    accept();
}

void CThanDepth::OnFinish()
{
    // The step keeps the values as shown (two decimals, the display unit read back).
    UpdateValues(true);
    m_end = kFinish;
    m_host.setCompare(m_barDepth, false);
    accept();
}

// m_end keeps its initial kClosed, which makes OnWizard stop and drop the velocities gathered so
// far.
void CThanDepth::OnCloseButton()
{
    m_host.setCompare(m_barDepth, false);
    reject();
}

// ---------------------------------------------------------------------------------------------

CCaluSpeedResult::CCaluSpeedResult(const CalibrationSpeeds& speeds, QWidget* parent)
    : CSkinDialog(parent), m_speeds(speeds)
{
    setWindowTitle(Tr("Calibration", "校正"));
    setFixedSize(400, 250);
    for (int i = 0; i < 3; ++i) {
        const int y = 45 + i * 34;
        MakeSkinLabel(Tr("Calibration Velocity %1:", "校正声速%1:").arg(i + 1), this, QRect(20, y, 150, 24));
        readOnlyEdit(this, QRect(170, y, 110, 24))->setText(velocityText(speeds.velocity[std::size_t(i)]));
        MakeSkinLabel(Tr("/s", "/秒"), this, QRect(284, y, 30, 24));
        auto* box = new QCheckBox(this);
        box->setGeometry(320, y, 24, 24);
        // A step without a usable velocity is offered unticked and cannot be ticked.
        const bool usable = speeds.used[std::size_t(i)] && IsUsableVelocity(speeds.velocity[std::size_t(i)]);
        // The copy in m_speeds is corrected too, so an unusable velocity stays out of the average
        // even if the caller marked it used.
        m_speeds.used[std::size_t(i)] = usable ? 1 : 0;
        box->setChecked(usable);
        box->setEnabled(usable);
        // Must follow setChecked: an earlier toggled signal would reach updateButtons while
        // m_calculate and m_ok are still unset pointers.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { SetUsed(i, on); });
        m_boxes[std::size_t(i)] = box;
    }
    m_result = MakeSkinLabel(QString(), this, QRect(20, 150, 360, 40));
    m_result->setWordWrap(true);
    const int y = height() - 45;
    m_calculate = MakeSkinButton(Tr("Calculate", "计算"), this, QRect(40, y, 82, 30));
    m_ok = MakeSkinButton(Tr("Ok", "确认"), this, QRect(160, y, 82, 30));
    auto* cancel = MakeSkinButton(Tr("Cancel", "取消"), this, QRect(280, y, 82, 30));
    connect(m_calculate, &QPushButton::clicked, this, &CCaluSpeedResult::OnCalculate);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

// step counts from 0 here, unlike the 1 to 3 of CThanDepth. The stored flag and the buttons
// change; a direct call does not move the tick in the box.
void CCaluSpeedResult::SetUsed(int step, bool used)
{
    m_speeds.used[std::size_t(step)] = used ? 1 : 0;
    updateButtons();
}

void CCaluSpeedResult::updateButtons()
{
    const bool any = AverageOfUsed(m_speeds).has_value();
    m_calculate->setEnabled(any);
    m_ok->setEnabled(any);
}

// This only shows the average. Average() works from the current ticks, so the value handed back
// after Ok is up to date even when the text predates a change of ticks.
void CCaluSpeedResult::OnCalculate()
{
    if (const auto average = Average())
        m_result->setText(VelocityResultText(m_speeds.current, *average));
}

QString CCaluSpeedResult::ResultText() const { return m_result->text(); }

// ---------------------------------------------------------------------------------------------

CCalculateSoundspeedDlg::CCalculateSoundspeedDlg(double velocity, double draft, BarCheckHost host, QWidget* parent)
    : CSkinDialog(parent), m_current(velocity), m_draft(draft), m_host(std::move(host))
{
    setWindowTitle(Tr("Sound Velocity Calibration", "声速校正"));
    setFixedSize(420, 300);
    auto* barGroup = MakeSkinLabel(Tr("Bar Check Calibration", "比对板校正"), this, QRect(20, 42, 300, 20));
    barGroup->setFont(SkinLabelFont(700));
    auto* wizard = new CTraButton(Tr("Calibration Wizard", "校正向导"), this);
    wizard->LoadImages(strips::Button, 82, 0);
    wizard->setGeometry(40, 66, 122, 30);
    wizard->setObjectName(QStringLiteral("wizard"));
    connect(wizard, &QPushButton::clicked, this, &CCalculateSoundspeedDlg::OnWizard);

    auto* tsGroup = MakeSkinLabel(Tr("Temprature and Salinity Calibration", "温度和盐度校正"), this, QRect(20, 108, 380, 20));
    tsGroup->setFont(SkinLabelFont(700));
    MakeSkinLabel(Tr("Temprature:", "温度:"), this, QRect(40, 134, 90, 24));
    m_temperature = new QLineEdit(QStringLiteral("25"), this);
    m_temperature->setGeometry(130, 134, 70, 24);
    MakeSkinLabel(utf8(kTemperatureUnit), this, QRect(204, 134, 30, 24));
    MakeSkinLabel(Tr("Salinity:", "盐度:"), this, QRect(40, 166, 90, 24));
    m_salinity = new QLineEdit(QStringLiteral("35"), this);
    m_salinity->setGeometry(130, 166, 70, 24);
    MakeSkinLabel(utf8(kSalinityUnit), this, QRect(204, 166, 30, 24));
    m_resultLabel = MakeSkinLabel(QString(), this, QRect(20, 196, 380, 40));
    m_resultLabel->setWordWrap(true);

    const int y = height() - 45;
    connect(MakeSkinButton(Tr("Calculate", "计算"), this, QRect(40, y, 82, 30)), &QPushButton::clicked, this,
            &CCalculateSoundspeedDlg::OnCalculate);
    connect(MakeSkinButton(Tr("OK", "确定"), this, QRect(160, y, 82, 30)), &QPushButton::clicked, this, &QDialog::accept);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(280, y, 82, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    // The close button accepts, as OK does, so a velocity already calculated is still handed back;
    // Cancel rejects.
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &QDialog::accept);
}

void CCalculateSoundspeedDlg::OnCalculate()
{
    const TemperatureSalinityResult r =
        VelocityFromTexts(m_temperature->text().toStdString(), m_salinity->text().toStdString());
    // A refusal other than Temperature sends the focus to the salinity field.
    if (r.refusal != CalibrationRefusal::None) {
        // The dialog stays as it was: an earlier result, if any, is still the one OK hands back.
        ShowMessage(QString::fromStdString(CalibrationRefusalText(r.refusal)), MB_KIND_WARNING, QStringLiteral("warn"));
        (r.refusal == CalibrationRefusal::Temperature ? m_temperature : m_salinity)->setFocus();
        return;
    }
    m_resultLabel->setText(VelocityResultText(m_current, r.velocity));
    m_result = r.velocity;
}

QString CCalculateSoundspeedDlg::ResultText() const { return m_resultLabel->text(); }

// An empty m_run means that no runner was set, and the dialog runs with exec().
int CCalculateSoundspeedDlg::run(QDialog& dialog) { return m_run ? m_run(dialog) : dialog.exec(); }

void CCalculateSoundspeedDlg::OnWizard()
{
    std::array<float, 3> velocities{};
    int stepsRun = 0;
    int end = CThanDepth::kNext;
    // Next on step 1 and Finish on step 2 leave stepsRun at 2 and velocities at {v1, v2, 0}. Each
    // step is a local dialog, so its end state and velocity are read before the pass ends and
    // destroys it. The return value of run is ignored because Next and Finish both accept, and
    // EndStateOf tells them apart.
    while (end == CThanDepth::kNext && stepsRun < 3) {
        CThanDepth step(stepsRun + 1, m_current, m_draft, m_host, this);
        run(step);
        end = step.EndStateOf();
        velocities[std::size_t(stepsRun)] = step.StepVelocity();
        ++stepsRun;
    }
    if (end != CThanDepth::kFinish)
        return; // closed: this dialog stays open as it was
    CCaluSpeedResult result(MakeCalibrationSpeeds(velocities, stepsRun, float(m_current)), this);
    // Accepting the average closes this dialog as well, with that average as its result.
    // Cancelling the result dialog rejects this one too, unlike closing a step, which leaves it
    // open.
    if (run(result) == QDialog::Accepted && result.Average()) {
        m_result = *result.Average();
        accept();
    } else {
        reject();
    }
}

} // namespace sounder
