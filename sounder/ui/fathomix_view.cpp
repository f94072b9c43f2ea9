#include "sounder/ui/fathomix_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>

#include "platform/registry.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/skin.h"

namespace sounder {

float g_fCurrentDepth = 0.0f;
bool g_bReplaying = false;
bool g_bRecording = false;

namespace {

// The view's values in the program's profile.
std::string profileKey() { return "Software\\" + LoadString(ids::ProfileKey) + "\\Fathomix\\Settings"; }

int profileInt(const char* name, int fallback)
{
    const auto text = platform::registry::readValue(platform::registry::Root::CurrentUser, profileKey(), name);
    return text ? scanInt(*text) : fallback;
}

void writeProfileInt(const char* name, int value)
{
    platform::registry::writeString(platform::registry::Root::CurrentUser, profileKey(), name, std::to_string(value));
}

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

QString timeOfDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%X", &local);
    return QString::fromLocal8Bit(text);
}

} // namespace

QString CommandLabel(unsigned id)
{
    QString text = qs(LoadString(int(id)));
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

CTraButton* FindButton(const std::vector<std::pair<unsigned, CTraButton*>>& buttons, unsigned id)
{
    for (const auto& [bid, button] : buttons)
        if (bid == id)
            return button;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

CPulsePicBox::CPulsePicBox(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 240);
    setAutoFillBackground(false);
}

void CPulsePicBox::OnNewPulse(const CESPulse* record)
{
    if (!record)
        return;
    ++m_columns;
    if (record->isPulse()) {
        m_lastDepth = record->first(0) / 100.0f + record->depthOffsetCm() / 100.0f;
        if (g_bReplaying)
            g_fCurrentDepth = m_lastDepth;
    }
}

void CPulsePicBox::ClearImages()
{
    m_columns = 0;
    update();
}

void CPulsePicBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(120, 120, 120));
    const bool chinese = ChineseStrings();
    const QString text = chinese ? QStringLiteral("回波图 (%1 列)").arg(m_columns)
                                 : QStringLiteral("Echogram (%1 columns)").arg(m_columns);
    p.drawText(rect(), Qt::AlignCenter, text);
}

// ---------------------------------------------------------------------------------------------

CFathomixView::CFathomixView(CFathomixDoc& doc, platform::HWND frame, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_frame(frame)
{
    setObjectName(QStringLiteral("FathomixView"));
    m_replayPeriod = profileInt("Replay Speed", 20);
    m_replayCycle = profileInt("Replay Round", 0) > 0;
    m_autoEcho = profileInt("Auto Echo", 0) != 0;
    m_restoreSettings = profileInt("Replay UseControl", 1) != 0;

    m_chooseFile = [this](const std::filesystem::path& proposed) {
        const QString filter = QStringLiteral("Pulse Files (*.pl1);;Any Files (*)");
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(proposed.string()),
                                                            filter);
        if (chosen.isEmpty())
            return std::filesystem::path();
        std::filesystem::path path = chosen.toStdString();
        if (!path.has_extension())
            path += ".pl1";
        return path;
    };

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_echogram = new CPulsePicBox(this);
    layout->addWidget(m_echogram, 1);

    auto* side = new QVBoxLayout;
    layout->addLayout(side);
    m_depthLabel = new QLabel(m_depthText, this);
    QFont depthFont(QStringLiteral("宋体"));
    depthFont.setPixelSize(30);
    depthFont.setBold(true);
    m_depthLabel->setFont(depthFont);
    m_depthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unitLabel = new QLabel(this);
    m_unitLabel->setFont(depthFont);
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(m_depthLabel, 1);
    depthRow->addWidget(m_unitLabel);
    side->addLayout(depthRow);

    m_pulseSlider = new QSlider(Qt::Horizontal, this);
    m_pulseSlider->setRange(0, 12);
    m_pulseSlider->setPageStep(1);
    m_pulseSlider->setTickInterval(1);
    m_pulseSlider->setTickPosition(QSlider::TicksBelow);
    m_gainSlider = new QSlider(Qt::Horizontal, this);
    m_gainSlider->setRange(1, 7);
    m_gainSlider->setPageStep(1);
    m_gainSlider->setTickInterval(1);
    m_gainSlider->setTickPosition(QSlider::TicksBelow);
    m_pulseText = new QLabel(this);
    m_gainText = new QLabel(this);
    for (auto [slider, label] : {std::pair{m_pulseSlider, m_pulseText}, std::pair{m_gainSlider, m_gainText}}) {
        auto* sliderRow = new QHBoxLayout;
        sliderRow->addWidget(slider, 1);
        label->setMinimumWidth(56);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sliderRow->addWidget(label);
        side->addLayout(sliderRow);
    }

    // Deeper and Shallower stay in both groups; the control group shows outside replay, the replay
    // group during replay, in the same place.
    const std::vector<std::vector<unsigned>> groups = {
        {cmd::Deeper, cmd::Shallower},
        {cmd::Open, cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record},
        {cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle, cmd::Restore, cmd::Jump}};
    for (const auto& group : groups) {
        auto* box = new QWidget(this);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        for (std::size_t i = 0; i < group.size(); ++i) {
            const unsigned id = group[i];
            auto* button = new CTraButton(CommandLabel(id), box);
            button->LoadImages(strips::Button, 82, 0);
            button->setFixedSize(82, 30);
            button->setObjectName(QStringLiteral("button%1").arg(id));
            connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
            m_buttons.push_back({id, button});
            grid->addWidget(button, int(i / 2), int(i % 2));
        }
        side->addWidget(box);
        m_groups.push_back(box);
    }
    side->addStretch(1);

    auto makeTimer = [this](int interval, auto slot) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    m_replayTimer = makeTimer(80, [this] { ReplayStep(); });
    m_markTimer = makeTimer(10000, [this] {
        if (Recording() && m_doc.m_sounderRunning)
            AddMark();
    });
    m_virtualTimer = makeTimer(200, [this] { m_doc.Echo().GenerateVirtualPulse(); });
    m_noteTimer = makeTimer(60000, [this] { m_doc.Echo().FlushParamLog(); });
    m_diskTimer = makeTimer(600000, [this] { CheckDisk(); });

    m_doc.Echo().SetGradeReceiver(hwnd());
    m_doc.Echo().SetReportSink([](const std::string& text, int kind, const char* caption) {
        // Shown after the handler has returned: the box runs an event loop of its own.
        QTimer::singleShot(0, [t = qs(text), kind, c = QString::fromLatin1(caption)] { ShowMessage(t, kind, c); });
    });
    ShowControlGroup(true);
    UpdateButtons();
}

CFathomixView::~CFathomixView()
{
    unregisterReceiver();
    if (g_bReplaying)
        StopReplay();
    CEchoDeviceCtrl& echo = m_doc.Echo();
    echo.SetGradeReceiver({});
    echo.SetReportSink({});
    for (int i = 0; i < 3; ++i)
        echo.SendStop(false);
    m_doc.m_sounderRunning = 0;
    for (int i = 0; i < CFathomixDoc::kPorts; ++i) {
        m_doc.port(i).SetNotify(nullptr);
        m_doc.port(i).CloseConnection();
    }
    writeProfileInt("Replay Speed", m_replayPeriod);
    writeProfileInt("Replay Round", m_replayCycle ? 1 : 0);
    writeProfileInt("Auto Echo", m_autoEcho ? 1 : 0);
    writeProfileInt("Replay UseControl", m_restoreSettings ? 1 : 0);
}

void CFathomixView::OnInitialUpdate()
{
    CEchoDeviceCtrl& echo = m_doc.Echo();
    echo.InitialDeviceCtrl(hwnd(), cmd::SounderData);
    m_doc.MarkOut().InitialDeviceCtrl(hwnd(), cmd::MarkPortData);
    m_doc.WaterLevel().InitialDeviceCtrl(hwnd(), cmd::TideData);
    m_doc.MarkPipe().InitialDeviceCtrl(hwnd(), cmd::PipeData);
    m_doc.Heave().InitialDeviceCtrl(hwnd(), cmd::HeaveData);
    for (int i = 0; i < CFathomixDoc::kPorts; ++i) {
        CSerialCom& port = m_doc.port(i);
        if (port.Settings().PortName.empty())
            continue;
        if (i == CFathomixDoc::kSounderPort && Options().VirtualDepth)
            continue;
        port.SetNotify(this);
        port.OpenConnection();
    }
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    if (Options().VirtualDepth)
        m_virtualTimer->start();
    m_noteTimer->start();
    ShowDepth(0.0f);
    UpdateParamDisplay();
}

// Placeholder of the parameter read-out (a later change brings the gain and pulse-length
// commands): the sliders and their texts show the sounder's current pulse width and gain.
void CFathomixView::UpdateParamDisplay()
{
    const CEchoDeviceCtrl& echo = m_doc.Echo();
    m_pulseSlider->setValue(std::clamp(int(std::lround(echo.PulseWidth * 10)), 0, 12));
    m_gainSlider->setValue(std::clamp(echo.Gain, 1, 7));
    m_pulseText->setText(QStringLiteral("%1ms").arg(double(echo.PulseWidth), 0, 'f', 2));
    m_gainText->setText(QString::number(echo.Gain));
}

platform::LRESULT CFathomixView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_RANGE_GRADE)
        return OnGradeChanged(long(lParam));
    if (msg != WM_COMMAND)
        return 0;
    switch (unsigned(wParam)) {
    case cmd::SounderData: OnSounderData(); break;
    case cmd::MarkPortData: OnMarkPortData(m_doc.MarkOut()); break;
    case cmd::PipeData: OnMarkPortData(m_doc.MarkPipe()); break;
    case cmd::TideData: OnTideGaugeData(); break;
    case cmd::HeaveData: OnHeaveData(); break;
    default: command(unsigned(wParam)); break;
    }
    return 0;
}

void CFathomixView::command(unsigned id)
{
    switch (id) {
    case cmd::Record: OnRecord(); break;
    case cmd::Replay: OnReplay(); break;
    case cmd::EndReplay: OnEndReplay(); break;
    case cmd::Pause: OnPauseReplay(); break;
    case cmd::Mark: AddMark(); break;
    case cmd::Auto: OnSwitchMode(true); break;
    case cmd::Manual: OnSwitchMode(false); break;
    case cmd::Open:
        // The frame owns the Open dialog (it opens files for the whole program).
        platform::postMessage(m_frame, WM_COMMAND, cmd::Open, 0);
        break;
    case cmd::Cycle: m_replayCycle = !m_replayCycle; break;
    default:
        // The display-range and replay-speed commands come with the echogram's drawing.
        break;
    }
    UpdateButtons();
}

void CFathomixView::OnSerialError(const std::string& text) { ShowMessage(qs(text), MB_KIND_ERROR, "error"); }

bool CFathomixView::Recording() const { return m_doc.GetRunState() == kRecording; }

bool CFathomixView::LinkMarksWanted() const
{
    const CTraButton* record = FindButton(m_buttons, cmd::Record);
    return Recording() && record && record->isEnabled();
}

QString CFathomixView::DepthText() const { return m_depthText + m_unitText; }

// ---------------------------------------------------------------------------------------------
// Device data

void CFathomixView::OnSounderData()
{
    if (g_bReplaying || m_guard)
        return;
    m_guard = true;
    CEchoDeviceCtrl& echo = m_doc.Echo();
    unsigned flags = echo.ApartMsg();

    // Every pulse parsed since the last call, in order, also those parsed while a command waited
    // for its reply: the flag only says that at least one came.
    CESPulse record;
    float depth = 0.0f;
    while (echo.TakePulse(record, depth))
        HandlePulse(record, depth);
    flags &= ~reply::ESPULS;

    if (flags & reply::ESDEPT) {
        flags &= ~reply::ESDEPT;
        float d = echo.GetDepth();
        if (d < 0.25f)
            d = 0.0f;
        m_doc.NoteDepth(d);
        g_fCurrentDepth = d;
        m_doc.MarkOut().OutputDepth(d, echo);
        m_doc.MarkPipe().OutputDepth(d, echo);
        ShowDepth(d);
        m_echogram->update();
    }
    if (flags & reply::ESAUTO) {
        flags &= ~reply::ESAUTO;
        UpdateParamDisplay();
        platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    }
    if (flags & (reply::ESTRAN | reply::ESSENS))
        UpdateParamDisplay();
    m_guard = false;
}

void CFathomixView::HandlePulse(const CESPulse& record, float depth)
{
    CEchoDeviceCtrl& echo = m_doc.Echo();
    echo.DepthOffset = 0.0f;
    OnNewRecord(&record);
    echo.ClearPulseRecord();
    if (depth < 0.25f)
        depth = 0.0f;
    g_fCurrentDepth = depth;
    m_doc.MarkOut().OutputDepth(depth, echo);
    m_doc.MarkPipe().OutputDepth(depth, echo);
    ShowDepth(depth);
    m_doc.NoteDepth(depth);
    if (m_autoEcho && DepthPara().AutoRange(depth))
        AddRulerRecord();
    const int interval = DepthPara().AutoRulerTime;
    if (Recording() && interval != 0 && SecondsOfDay() - DepthPara().LastRulerTime >= std::uint32_t(interval))
        AddRulerRecord();
}

void CFathomixView::ShowDepth(float depth)
{
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", depth, kUnitLength, 0);
    const QString shown = qs(format(LoadString(ids::DepthFormat).c_str(), text.c_str()));
    const int point = shown.indexOf(QLatin1Char('.'));
    const int cut = point < 0 ? int(shown.size()) : std::min(int(shown.size()), point + 3);
    m_depthText = shown.left(cut);
    m_unitText = shown.mid(cut);
    m_depthLabel->setText(m_depthText);
    m_unitLabel->setText(m_unitText);
}

void CFathomixView::OnNewRecord(const CESPulse* record)
{
    if (!m_doc.StorePulseRecord(*record)) {
        EndRecordingForFullFile();
        return;
    }
    if (m_doc.GetRunState() == kIdle && !Options().ViewOnIdle)
        return;
    const CESPulse* current = m_doc.CurrentRecord() ? m_doc.CurrentRecord() : record;
    m_echogram->OnNewPulse(current);
    if (g_bReplaying) {
        m_doc.MarkOut().OutputDepth(g_fCurrentDepth, m_doc.Echo());
        m_doc.MarkPipe().OutputDepth(g_fCurrentDepth, m_doc.Echo());
        m_doc.NoteDepth(g_fCurrentDepth);
    }
    m_echogram->update();
}

// The pulse file could not take a record (the disk is full, or the file reached its limit): the
// document has closed it. End the recording where the user sees it, and say why.
void CFathomixView::EndRecordingForFullFile()
{
    const std::string reason = m_doc.Store().LastError();
    StopRecording();
    UpdateButtons();
    UpdateTitle();
    QTimer::singleShot(0, [text = qs(format(LoadString(ids::RecordingStopped).c_str(), reason.c_str()))] {
        ShowMessage(text, MB_KIND_ERROR, "error");
    });
}

void CFathomixView::OnMarkPortData(CMarkCtrl& mark)
{
    if (g_bReplaying)
        return;
    const unsigned flags = mark.ApartMsg();
    if (!(flags & reply::ESMARK))
        return;
    CTraButton* record = FindButton(m_buttons, cmd::Record);
    if (Recording() && record && record->isEnabled()) {
        OnNewRecord(mark.GetMarkRecord());
        const std::string text = mark.GetMarkRecord()->text(4, CESPulse::kSize - 4);
        mark.SendData(text.data(), text.size());
        mark.SendData(text.data(), text.size());
    }
    mark.ClearMarkRecord();
}

void CFathomixView::OnTideGaugeData()
{
    if (g_bReplaying)
        return;
    const unsigned flags = m_doc.WaterLevel().ApartMsg();
    if ((flags & reply::ESWATE) && m_doc.WaterLevel().GetTideLevel() != DepthPara().WaterLevel) {
        DepthPara().SetWaterLevel(m_doc.WaterLevel().GetTideLevel());
        AddRulerRecord();
    }
}

void CFathomixView::OnHeaveData()
{
    if (g_bReplaying)
        return;
    if (m_doc.Heave().ApartMsg())
        m_doc.Echo().DepthOffset = float(-m_doc.Heave().Heave);
}

long CFathomixView::OnGradeChanged(long grade)
{
    m_sounderGrade = int(grade);
    if (m_doc.Echo().SelectedGrade != 0)
        return 1;
    if (DepthPara().SelectGrade(int(grade)))
        AddRulerRecord();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Records of the view's own

void CFathomixView::AddRulerRecord()
{
    if (Recording()) {
        CESPulse r;
        r.setKind(CESPulse::kRuler);
        const std::uint32_t now = SecondsOfDay();
        DepthPara().CopyTo(r, now);
        DepthPara().LastRulerTime = now;
        OnNewRecord(&r);
    }
    m_echogram->update();
}

void CFathomixView::AddSettingsRecord()
{
    if (!Recording())
        return;
    CESPulse r;
    r.setKind(CESPulse::kSettings);
    SounderParams params;
    m_doc.Echo().GetParams(params);
    WriteParamsRecord(params, r);
    OnNewRecord(&r);
}

void CFathomixView::AddMark()
{
    MarkNumber::instance().Next();
    CESPulse r;
    r.setKind(CESPulse::kMark);
    const std::string text = format("%s,%s,LF,%.2f,HF,%.2f,,,,%.2f\r\n", MarkNumber::instance().Format().c_str(),
                                    timeOfDay().toStdString().c_str(), 0.0, double(g_fCurrentDepth),
                                    double(DepthPara().WaterLevel));
    r.setText(4, CESPulse::kSize - 4, text);
    OnNewRecord(&r);
    m_doc.MarkOut().SendData(text.data(), text.size());
    m_doc.MarkPipe().SendData(text.data(), text.size());
}

// ---------------------------------------------------------------------------------------------
// Recording and replay

bool CFathomixView::NewRecordFile()
{
    if (!Recording())
        m_doc.ClearFileBegun();
    if (g_bReplaying || m_doc.GetRunState() == kReplay) {
        const bool english = LanguageValue() == kLanguageEnglish;
        ShowMessage(english ? QStringLiteral("You can't new a file when repalying!")
                            : QStringLiteral("当前正在回放数据文件，请结束回放后新建!"),
                    MB_KIND_ERROR, "error");
        return false;
    }
    const std::filesystem::path proposed =
        m_doc.RecordFolder() / (CFathomixDoc::MakeRecordFileName(std::time(nullptr)) + ".pl1");
    const std::filesystem::path chosen = m_chooseFile(proposed);
    if (chosen.empty())
        return false;
    if (!m_doc.BeginRecordFile(chosen)) {
        ShowMessage(qs(format(LoadString(ids::FileOpenFailed).c_str(), m_doc.Store().LastError().c_str())),
                    MB_KIND_ERROR, "error");
        return false;
    }
    return true;
}

void CFathomixView::OnRecord()
{
    m_doc.ResetDepthRange();
    if (!Recording()) {
        // A file opened for replay is read-only: a recording always starts a file of its own.
        if (!(m_doc.Store().IsOpen() && m_doc.Store().IsWritable())) {
            if (g_bReplaying) {
                g_bRecording = false;
                StopReplay();
            }
            if (!NewRecordFile()) {
                UpdateButtons();
                return;
            }
        }
        if (g_bReplaying) {
            g_bRecording = false;
            StopReplay();
        }
        ChangeRunState(kRecording);
        g_bRecording = true;
        m_doc.Echo().StartParamLog();
        if (m_doc.m_displayParameter)
            AddSettingsRecord();
        AddRulerRecord();
        platform::postMessage(m_frame, WM_COMMAND, cmd::RefreshParams, 0);
        platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
        if (m_doc.MarkOut().MarkType == 2) {
            m_markTimer->setInterval(int(m_doc.MarkOut().MarkTimer) * 1000);
            m_markTimer->start();
        }
        m_diskTimer->start();
        CheckDisk();
    } else {
        StopRecording();
    }
    UpdateButtons();
    UpdateTitle();
}

void CFathomixView::StopRecording()
{
    m_doc.Echo().StopParamLog();
    ChangeRunState(kIdle);
    g_bRecording = false;
    m_diskTimer->stop();
    m_markTimer->stop();
}

void CFathomixView::ChangeRunState(int state)
{
    if (g_bReplaying && !m_replayPaused)
        m_replayTimer->stop();
    m_doc.SetRunState(RunState(state));
}

void CFathomixView::OnReplay()
{
    g_bRecording = false;
    if (!g_bReplaying)
        StartReplay(m_replayPeriod, m_doc.m_clearBeforeReplay != 0);
    m_replayPaused = false;
    UpdateButtons();
}

void CFathomixView::StartReplay(int period, bool clearFirst)
{
    if (g_bReplaying) {
        m_replayTimer->start(period);
        m_replayPeriod = period;
        return;
    }
    ChangeRunState(kReplay);
    ShowControlGroup(false);
    const CESPulse* first = m_doc.Store().GetRecord(0);
    m_doc.SetCurrentRecord(first);
    if (first) {
        g_bReplaying = true;
        if (clearFirst)
            m_echogram->ClearImages();
        m_replayTimer->start(period);
        m_replayPaused = false;
    } else {
        ChangeRunState(kIdle);
        ShowControlGroup(true);
    }
    m_replayPeriod = period;
    UpdateTitle();
}

void CFathomixView::ReplayStep()
{
    if (const CESPulse* current = m_doc.CurrentRecord()) {
        OnNewRecord(current);
        ShowDepth(g_fCurrentDepth);
    }
    const CESPulse* next = m_doc.Store().GetNext();
    m_doc.SetCurrentRecord(next);
    if (!next) {
        const int period = m_replayPeriod;
        StopReplay();
        StartReplay(period, false);
        if (!m_replayCycle && g_bReplaying)
            OnPauseReplay();
    }
}

void CFathomixView::StopReplay()
{
    if (!g_bReplaying)
        return;
    m_replayTimer->stop();
    m_replayPaused = false;
    ChangeRunState(kIdle);
    SurveyGroup survey;
    m_doc.Echo().GetSurvey(survey);
    DepthPara().TakeSurvey(survey.Seagauge, survey.WaterLevel, survey.RefDepth);
    g_bReplaying = false;
    QApplication::beep();
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    ShowControlGroup(true);
    UpdateTitle();
}

void CFathomixView::OnEndReplay()
{
    StopReplay();
    m_doc.CloseRecordFile();
    UpdateButtons();
    UpdateTitle();
}

void CFathomixView::OnPauseReplay()
{
    if (!g_bReplaying)
        return;
    if (m_replayPaused)
        m_replayTimer->start(m_replayPeriod);
    else
        m_replayTimer->stop();
    m_replayPaused = !m_replayPaused;
}

void CFathomixView::OnSwitchMode(bool automatic)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CFathomixDoc::ModeResult result = m_doc.SwitchMode(automatic);
    QApplication::restoreOverrideCursor();
    if (result == CFathomixDoc::ModeResult::Failed)
        ShowMessage(qs(LoadString(automatic ? ids::AutoModeFailed : ids::ManualModeFailed)), MB_KIND_ERROR, "error");
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    platform::postMessage(m_frame, WM_COMMAND, cmd::RefreshParams, 0);
    UpdateButtons();
}

// Placeholder of the disk information dialog (a later change): the free space of the recording's
// folder is checked against the limits of Config.ini; below the limit the recording ends.
void CFathomixView::CheckDisk()
{
    if (!Recording())
        return;
    std::error_code ec;
    const auto space = std::filesystem::space(m_doc.PathName().parent_path(), ec);
    if (ec)
        return;
    if (space.available < m_doc.m_diskLimit) {
        OnRecord();
        ShowMessage(qs(format(LoadString(ids::RecordingStopped).c_str(), m_doc.PathName().string().c_str())),
                    MB_KIND_WARNING, "warn");
    }
}

void CFathomixView::ShowControlGroup(bool control)
{
    m_groups[1]->setVisible(control);
    m_groups[2]->setVisible(!control);
}

void CFathomixView::UpdateButtons()
{
    FindButton(m_buttons, cmd::Record)->setEnabled(m_doc.m_sounderRunning != 0 || Recording());
    FindButton(m_buttons, cmd::Mark)->setEnabled(Recording());
}

void CFathomixView::UpdateTitle() { emit titleSuffixChanged(); }

} // namespace sounder
