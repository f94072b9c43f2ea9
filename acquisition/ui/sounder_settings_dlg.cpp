/*
 * Edits the echo-sounder settings in three dialogs and, in the largest, shows incoming depth texts
 * live. Hosts set the public members, call OnInitDialog and run the dialog; accept copies the
 * controls back. The screen ratio is the exception: moving the slider updates its member at once.
 * Incoming texts reach the large dialog through Current(), pass through the port monitor while it
 * is running, and come out as list rows and as the log that OnSave writes.
 */
#include "acquisition/ui/sounder_settings_dlg.h"

#include "acquisition/sounder_screen_ratio.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/number_field.h"

#include "platform/ui/dialog_buttons.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

// Set by the constructor and cleared by the destructor, so it follows the lifetime of the dialog
// object, not whether the window is visible. A newer dialog replaces an older one here.
SounderConfigOther* g_openSounderDialog = nullptr;

QLineEdit* readOnlyEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds the controls and installs default services for the log folder, the clock and the message
// box. Those are std::function members, so a caller can replace them after construction and before
// use.
SounderConfigOther::SounderConfigOther(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("其他设置"));
    m_logFolder = [] { return platform::paths::dataRoot(); };
    // localtime_r fills the caller's own std::tm, whereas std::localtime hands out a shared static
    // buffer that another call could overwrite.
    m_clock = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    m_message = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox(icon, QStringLiteral("提示"), text, QMessageBox::Ok, this).exec();
    };

    m_editPath = readOnlyEdit(this);
    auto* choose = new QPushButton(QStringLiteral("选择..."), this);
    auto* pathBox = new QGroupBox(QStringLiteral("路径设置"), this);
    auto* pathRow = new QHBoxLayout(pathBox);
    pathRow->addWidget(new QLabel(QStringLiteral("测深仪软件路径："), this));
    pathRow->addWidget(m_editPath, 1);
    pathRow->addWidget(choose);
    m_checkUse = new QCheckBox(QStringLiteral("使用测深仪"), this);

    m_slider = new QSlider(Qt::Horizontal, this);
    // The slider covers the whole of 0 to kRange; the narrower limits on the thumb are applied in
    // OnThumbMoved.
    m_slider->setRange(0, ScreenRatio::kRange);
    m_editLeft = readOnlyEdit(this);
    m_editRight = readOnlyEdit(this);
    m_editRatio = readOnlyEdit(this);
    auto* byDefault = new QPushButton(QStringLiteral("默认值"), this);
    auto* ratioBox = new QGroupBox(QStringLiteral("屏幕显示比例"), this);
    auto* ratioGrid = new QGridLayout(ratioBox);
    ratioGrid->addWidget(new QLabel(QStringLiteral("Kestrova"), this), 0, 0);
    ratioGrid->addWidget(m_slider, 0, 1, 1, 3);
    ratioGrid->addWidget(new QLabel(QStringLiteral("测深仪软件"), this), 0, 4);
    ratioGrid->addWidget(new QLabel(QStringLiteral("百分比："), this), 1, 0);
    ratioGrid->addWidget(m_editLeft, 1, 1);
    ratioGrid->addWidget(new QLabel(QStringLiteral("："), this), 1, 2);
    ratioGrid->addWidget(m_editRight, 1, 3);
    ratioGrid->addWidget(new QLabel(QStringLiteral("左右屏幕比："), this), 2, 0);
    ratioGrid->addWidget(m_editRatio, 2, 1);
    ratioGrid->addWidget(byDefault, 2, 3);

    m_list = new QListWidget(this);
    auto* monitorBox = new QGroupBox(QStringLiteral("连接测试"), this);
    auto* monitorLayout = new QVBoxLayout(monitorBox);
    monitorLayout->addWidget(m_list);
    auto* monitorButtons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("开始"), this);
    auto* stop = new QPushButton(QStringLiteral("停止"), this);
    auto* clear = new QPushButton(QStringLiteral("清除"), this);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    for (QPushButton* b : {start, stop, clear, save})
        monitorButtons->addWidget(b);
    monitorLayout->addLayout(monitorButtons);
    m_btnMultiChannel = new QPushButton(QStringLiteral("多通道设置"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathBox);
    layout->addWidget(m_checkUse);
    layout->addWidget(ratioBox);
    layout->addWidget(monitorBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_btnMultiChannel);
    bottom->addStretch();
    bottom->addWidget(platform::ui::OkCancelButtons(this));
    layout->addLayout(bottom);

    connect(m_slider, &QSlider::valueChanged, this, &SounderConfigOther::OnThumbMoved);
    connect(byDefault, &QPushButton::clicked, this, &SounderConfigOther::OnDefault);
    // Start and stop only flip the flag that AppendMonitorText tests. The rows and the log
    // collected so far stay until they are cleared.
    connect(start, &QPushButton::clicked, this, [this] { m_bMonitorRunning = true; });
    connect(stop, &QPushButton::clicked, this, [this] { m_bMonitorRunning = false; });
    // List and monitor are emptied together. Clearing the list alone would leave the monitor's own
    // state behind, out of step with what is shown.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_list->clear();
        m_monitor.Clear();
    });
    connect(save, &QPushButton::clicked, this, &SounderConfigOther::OnSave);
    connect(m_btnMultiChannel, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called, so the button does nothing until the host has
        // supplied a handler.
        if (m_runMultiChannel)
            m_runMultiChannel();
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择测深仪软件路径"), m_editPath->text(),
                                                          QStringLiteral("测深仪软件(fathomix)"));
        // A cancelled file dialog returns an empty string; the path already shown is then kept.
        if (!file.isEmpty())
            m_editPath->setText(file);
    });
    // Done last, so Current() does not hand out the dialog before its list and other controls
    // exist.
    g_openSounderDialog = this;
}

SounderConfigOther::~SounderConfigOther()
{
    // Only the registered dialog removes itself. If a second one was created meanwhile, destroying
    // the first must not unregister the second.
    if (g_openSounderDialog == this)
        g_openSounderDialog = nullptr;
}

SounderConfigOther* SounderConfigOther::Current()
{
    return g_openSounderDialog;
}

void SounderConfigOther::OnInitDialog()
{
    m_editPath->setText(m_strPath);
    m_checkUse->setChecked(m_nSounderUse != 0);
    {
        // Without the blocker setValue would fire OnThumbMoved, which recomputes m_dRatio from a
        // whole-number thumb position and could so alter the stored ratio merely by showing it.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(ScreenRatio::ThumbOf(m_dRatio));
    }
    showRatio();
    m_btnMultiChannel->setVisible(m_bShowMultiChannel);
}

void SounderConfigOther::showRatio()
{
    const ScreenRatio::Texts t = ScreenRatio::TextsOf(m_dRatio);
    m_editLeft->setText(QString::fromStdString(t.left));
    m_editRight->setText(QString::fromStdString(t.right));
    m_editRatio->setText(QString::fromStdString(t.ratio));
}

QString SounderConfigOther::shownTexts() const
{
    return m_editLeft->text() + QLatin1Char('|') + m_editRight->text() + QLatin1Char('|') + m_editRatio->text();
}

void SounderConfigOther::OnThumbMoved(int position)
{
    // The thumb can be dragged to either end of the slider, but the ratio is taken from the
    // clamped position. When the two differ the thumb is moved back, with signals blocked so that
    // this does not call the method again.
    const int held = ScreenRatio::Clamp(position);
    if (held != position) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(held);
    }
    m_dRatio = ScreenRatio::RatioOf(held);
    showRatio();
}

void SounderConfigOther::OnDefault()
{
    // The default is assigned directly instead of being derived from the thumb, and the blocker
    // below keeps OnThumbMoved from overwriting it with a recomputed value.
    m_dRatio = ScreenRatio::kDefaultRatio;
    const QSignalBlocker block(m_slider);
    m_slider->setValue(ScreenRatio::kDefaultThumb);
    showRatio();
}

void SounderConfigOther::AppendMonitorText(const std::string& text)
{
    // Texts that arrive while the monitor is stopped are dropped, not queued: they appear neither
    // in the list nor in the saved log.
    if (!m_bMonitorRunning)
        return;
    const CPortMonitor::Change change = m_monitor.AddText(text);
    // The monitor decides when old rows go. The list has to be cleared before the new lines are
    // added, or the lines of this very change would be wiped too.
    if (change.cleared)
        m_list->clear();
    for (const std::string& line : change.added)
        m_list->addItem(QString::fromStdString(platform::gbkToUtf8(line)));
    // Keeps the newest row selected and scrolled into view. For an empty list this is row -1,
    // which in Qt means no current row.
    m_list->setCurrentRow(m_list->count() - 1);
}

void SounderConfigOther::OnSave()
{
    std::string error;
    // What is written is the monitor's log, not the rows of the list. An empty result means
    // failure, with the reason in error.
    const auto file = SaveMonitorLog(m_logFolder(), m_clock(), m_monitor.m_strLog, &error);
    if (!file) {
        m_message(QMessageBox::Warning, QStringLiteral("保存失败: ") + QString::fromStdString(error));
        return;
    }
    m_message(QMessageBox::Information, QString::fromStdString(file->string()) + QStringLiteral("保存成功!"));
}

void SounderConfigOther::accept()
{
    // Only the path and the use flag are taken here, because m_dRatio has followed the slider all
    // along. After Cancel the ratio member may therefore differ from what the host set, so the
    // host should look at the dialog result before using it.
    m_strPath = m_editPath->text();
    m_nSounderUse = m_checkUse->isChecked() ? 1 : 0;
    QDialog::accept();
}

CDraftSetting::CDraftSetting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("吃水深度设置"));
    m_edit = new QLineEdit(this);
    m_check = new QCheckBox(QStringLiteral("显示吃水线"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("吃水:"), this));
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("(米)"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_check);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    connect(m_check, &QCheckBox::toggled, m_edit, &QLineEdit::setEnabled);
}

void CDraftSetting::OnInitDialog()
{
    m_edit->setText(NumberFieldText(m_dDraft));
    m_check->setChecked(m_bShowDraft != 0);
    // Needed although toggled is connected to setEnabled: the signal fires only on a change. A new
    // check box is already unchecked, so setting it to false emits nothing and the edit would stay
    // enabled.
    m_edit->setEnabled(m_bShowDraft != 0);
}

void CDraftSetting::accept()
{
    double draft = m_dDraft;
    // The draft must lie within 0 to 100 metres. On refusal neither the draft nor the show flag is
    // changed.
    if (!ReadNumberField(this, m_edit, kMin, kMax, draft))
        return;
    m_dDraft = draft;
    m_bShowDraft = m_check->isChecked() ? 1 : 0;
    QDialog::accept();
}

CDelayCorr::CDelayCorr(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("水深延迟改正设置"));
    m_edit = new QLineEdit(this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("延迟量(-0.99~0.99秒):"), m_edit);
    form->addRow(new QLabel(QStringLiteral("  位置滞后为正，水深滞后为负。"), this));
    form->addRow(platform::ui::OkCancelButtons(this, QStringLiteral("设置")));
}

void CDelayCorr::OnInitDialog()
{
    m_edit->setText(NumberFieldText(m_dDelay));
}

void CDelayCorr::accept()
{
    double delay = m_dDelay;
    // The limits kMin and kMax are the -0.99 and 0.99 seconds printed in the row label; change
    // them together.
    if (!ReadNumberField(this, m_edit, kMin, kMax, delay))
        return;
    m_dDelay = delay;
    QDialog::accept();
}

} // namespace acquisition::ui
