/*
 * Builds two windows that show a sounder's firmware version, one of them with disk figures as
 * well, and a settings form that only lays out its controls. Both device windows keep the same
 * order: clear the reply flags, query the device, show what is known so far, then start a
 * ReadBackTitle. Its tick passes on the device's flags, and its synced signal fetches the
 * information and fills the label. The disk window is a single instance that is hidden on closing,
 * while its timer keeps the figures fresh.
 */
#include "sounder/ui/device_info_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "sounder/echo_device_ctrl.h"
#include "sounder/ui/skin.h"

namespace sounder {
namespace {

// Returns the pointer by reference, so that GetInstance and DestroyInstance can assign to it.
CDiskInfoDlg*& instance()
{
    static CDiskInfoDlg* dialog = nullptr;
    return dialog;
}

constexpr int kRefreshPeriodMs = 60000;

} // namespace

QString FirmwareText(const SounderInfo& info)
{
    // While the firmware text is empty, a default version stands in the label instead of a blank.
    return info.texts[0].empty() ? QStringLiteral("1.0.0.0") : QString::fromStdString(info.texts[0]);
}

// The returned reference is good only until DestroyInstance or a call with another device, so
// fetch it anew rather than keep it.
CDiskInfoDlg& CDiskInfoDlg::GetInstance(CEchoDeviceCtrl& device)
{
    // One dialog per sounder device: a dialog left from another device would read a device that
    // may be gone.
    if (instance() && &instance()->m_device != &device)
        DestroyInstance();
    if (!instance())
        instance() = new CDiskInfoDlg(device);
    return *instance();
}

// Can be called when there is no dialog, as deleting null does nothing. Resetting the pointer
// makes the next GetInstance build a new one. Call it before the device goes away, because the
// dialog keeps a reference to it.
void CDiskInfoDlg::DestroyInstance()
{
    delete instance();
    instance() = nullptr;
}

// The dialog has no parent, so no other widget deletes it; that is left to DestroyInstance.
CDiskInfoDlg::CDiskInfoDlg(CEchoDeviceCtrl& device) : CSkinDialog(nullptr), m_device(device)
{
    setWindowTitle(Tr("Device Information", "设备信息"));
    setFixedSize(420, 270);
    setModal(false);
    const struct {
        int control;
        const char* english;
        const char* chinese;
    } rows[] = {
        {kLocation, "Location:", "记录位置:"},   {kTotal, "Full of disk:", "所有空间:"},
        {kFree, "Left space:", "剩余空间:"},     {kRecordTime, "Still record:", "剩余记录时间:"},
        {kFirmware, "Firmware version:", "固件版本:"},
    };
    // Five rows, 26 apart from y 45, leave y at 175. The two lines below them then start at 181
    // and 205 and end at 227, just above the Close button at 228; another row would push them into
    // it.
    int y = 45;
    for (const auto& row : rows) {
        MakeSkinLabel(Tr(row.english, row.chinese), this, QRect(20, y, 118, 22));
        QLabel* value = MakeSkinLabel(QString(), this, QRect(140, y, 265, 22));
        // The control number becomes the object name, by which field() finds the label later.
        value->setObjectName(QString::number(row.control));
        y += 26;
    }
    const QString product = QCoreApplication::applicationName() + QLatin1Char(' ') +
                            QCoreApplication::applicationVersion() + QStringLiteral(".2014.07.01");
    MakeSkinLabel(product, this, QRect(20, y + 6, 380, 22));
    MakeSkinLabel(QCoreApplication::organizationName(), this, QRect(20, y + 30, 380, 22));
    // Closing only hides the window, so the location and the firmware text are still there when it
    // is shown again.
    connect(MakeSkinButton(Tr("Close", "关闭"), this, QRect(width() / 2 - 41, height() - 42, 82, 30)),
            &QPushButton::clicked, this, &CDiskInfoDlg::hide);
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &CDiskInfoDlg::hide);

    m_readBack = new ReadBackTitle(*this, reply::ESSYST);
    connect(m_readBack, &ReadBackTitle::tick, this, [this] { m_readBack->Tick(m_device.ReplyFlags); });
    connect(m_readBack, &ReadBackTitle::synced, this, [this] {
        m_device.GetDeviceInfo(m_info);
        field(kFirmware)->setText(FirmwareText(m_info));
    });
    // Must come before the query: a flag left by an earlier reply would otherwise pass for the
    // answer to this one.
    m_device.ReplyFlags = 0;
    m_device.QueryDeviceInfo(m_info, false);
    field(kFirmware)->setText(FirmwareText(m_info));
    m_readBack->Start();

    m_refreshTimer.setInterval(kRefreshPeriodMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        // The timer runs on while the window is hidden, but the disk is then left alone.
        if (isVisible())
            Refresh();
    });
    m_refreshTimer.start();
}

// The number must be one from the constructor's rows; for another one findChild returns null,
// which the callers do not test.
QLabel* CDiskInfoDlg::field(int control) const { return findChild<QLabel*>(QString::number(control)); }
QString CDiskInfoDlg::Text(int control) const { return field(control)->text(); }

void CDiskInfoDlg::SetLocation(const std::filesystem::path& path)
{
    m_location = path;
    field(kLocation)->setText(QString::fromStdString(path.string()));
}

// Works out the figures for the current location, fills the three disk labels and hands the
// report's status to the caller.
int CDiskInfoDlg::Refresh()
{
    const DiskReport report = RefreshDiskReport(m_location, m_source, m_low, m_limit);
    field(kTotal)->setText(QString::fromStdString(report.total));
    field(kFree)->setText(QString::fromStdString(report.free));
    field(kRecordTime)->setText(QString::fromStdString(report.recordTime));
    return report.status;
}

void CDiskInfoDlg::ShowRefreshed()
{
    // Refreshing first keeps figures from before the window was hidden from appearing for a
    // moment.
    Refresh();
    show();
    raise();
}

// ---------------------------------------------------------------------------------------------

CESVersionDlg::CESVersionDlg(CEchoDeviceCtrl& device, QWidget* parent) : QDialog(parent), m_device(device)
{
    setWindowTitle(Tr("About Echo Sounder", "关于 测深仪"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Tr("Model: ", "型号: ")), 1, 0);
    grid->addWidget(new QLabel(Tr("Charged", "工控机")), 1, 1);
    grid->addWidget(new QLabel(Tr("Firmware version: ", "固件版本: ")), 2, 0);
    m_firmware = new QLabel(this);
    grid->addWidget(m_firmware, 2, 1);
    auto* close = new QPushButton(Tr("Close", "关闭"), this);
    close->setDefault(true);
    grid->addWidget(close, 0, 2);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_readBack = new ReadBackTitle(*this, reply::ESSYST);
    connect(m_readBack, &ReadBackTitle::tick, this, [this] { m_readBack->Tick(m_device.ReplyFlags); });
    connect(m_readBack, &ReadBackTitle::synced, this, [this] {
        m_device.GetDeviceInfo(m_info);
        // Unlike the disk window, this box shows an empty firmware text as it is, without a
        // default version.
        m_firmware->setText(QString::fromStdString(m_info.texts[0]));
    });
    // Ends the read-back once the dialog is accepted or rejected, so that it does not go on for a
    // closed box.
    connect(this, &QDialog::finished, m_readBack, &ReadBackTitle::Stop);
    m_device.ReplyFlags = 0;
    m_device.QueryDeviceInfo(m_info, false);
    m_firmware->setText(QString::fromStdString(m_info.texts[0]));
    m_readBack->Start();
}

QString CESVersionDlg::Firmware() const { return m_firmware->text(); }

// ---------------------------------------------------------------------------------------------

CESSmartSetDlg::CESSmartSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("Smart settings", "智能方式"));
    auto* grid = new QGridLayout(this);
    auto* nature = new QGroupBox(Tr("Nature", "自然条件"), this);
    auto* natureGrid = new QGridLayout(nature);
    const char* natureLabels[][2] = {{"Water: ", "水质: "}, {"Bottom material: ", "底质: "}, {"Grade: ", "坡度: "}};
    for (int i = 0; i < 3; ++i) {
        natureGrid->addWidget(new QLabel(Tr(natureLabels[i][0], natureLabels[i][1])), i, 0);
        natureGrid->addWidget(new QComboBox(nature), i, 1);
    }
    // Spans two rows, so that it stands beside both radio groups in the second column.
    grid->addWidget(nature, 0, 0, 2, 1);
    const char* groups[][2] = {{"Intensity", "强度"}, {"Sensitivity", "灵敏度"}};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(Tr(groups[g][0], groups[g][1]), this);
        auto* row = new QHBoxLayout(box);
        // Radio buttons exclude each other within one parent. With its own box as parent, each Low
        // and High pair is chosen independently of the other.
        row->addWidget(new QRadioButton(Tr("Low", "低"), box));
        row->addWidget(new QRadioButton(Tr("High", "高"), box));
        grid->addWidget(box, g, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* def = new QPushButton(Tr("Default", "默认设置"), this);
    auto* modify = new QPushButton(Tr("Modify", "修改"), this);
    modify->setDefault(true);
    auto* cancel = new QPushButton(Tr("Cancel", "取消"), this);
    def->setObjectName(QStringLiteral("1023"));
    modify->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(def);
    buttons->addWidget(modify);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(modify, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The form's size in both languages (its dialog units at two pixels each).
    setFixedSize(EnglishUi() ? QSize(414, 290) : QSize(374, 290));
}

} // namespace sounder
