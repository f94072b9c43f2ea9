#pragma once
// The disk information dialog (room left for recording, versions, the sounder's firmware), the
// sounder information dialog and the smart settings form.
#include <filesystem>

#include "sounder/disk_space.h"
#include "sounder/sounder_params.h"
#include "sounder/ui/skin_dialog.h"
#include "sounder/ui/sounder_dialogs.h"

class QLabel;

namespace sounder {

// Modeless, one for the whole run; Close and Esc only hide it.
class CDiskInfoDlg : public CSkinDialog {
    Q_OBJECT
public:
    static CDiskInfoDlg& GetInstance(CEchoDeviceCtrl& device);
    // Ends the one dialog; the echogram view does so as it goes, before the document's devices.
    static void DestroyInstance();

    void SetLocation(const std::filesystem::path& path);
    // Recomputes the disk texts; the status of the free space (0 enough, 1 low, 2 at the limit).
    int Refresh();
    void SetMarks(std::uint64_t low, std::uint64_t limit)
    {
        m_low = low;
        m_limit = limit;
    }
    void SetSpaceSource(DiskSpaceSource source) { m_source = std::move(source); }

    QString Text(int control) const;
    ReadBackTitle& ReadBack() { return *m_readBack; }
    enum Control { kLocation = 1154, kTotal = 1151, kFree = 1152, kRecordTime = 1153, kFirmware = 1054 };

    // The command: refresh and show.
    void ShowRefreshed();

protected:
    void reject() override { hide(); }

private:
    explicit CDiskInfoDlg(CEchoDeviceCtrl& device);
    QLabel* field(int control) const;

    CEchoDeviceCtrl& m_device;
    SounderInfo m_info;
    std::filesystem::path m_location;
    std::uint64_t m_low = 67108864;
    std::uint64_t m_limit = 10485760;
    DiskSpaceSource m_source;
    ReadBackTitle* m_readBack;
    QTimer m_refreshTimer;
};

// The sounder's model and firmware version, asked for when it opens.
class CESVersionDlg : public QDialog {
    Q_OBJECT
public:
    CESVersionDlg(CEchoDeviceCtrl& device, QWidget* parent = nullptr);
    QString Firmware() const;
    ReadBackTitle& ReadBack() { return *m_readBack; }

private:
    CEchoDeviceCtrl& m_device;
    SounderInfo m_info;
    QLabel* m_firmware;
    ReadBackTitle* m_readBack;
};

// The smart settings form: its controls only; nothing is read or sent.
class CESSmartSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CESSmartSetDlg(QWidget* parent = nullptr);
};

// The sounder's firmware version from its information ("1.0.0.0" until it has reported).
QString FirmwareText(const SounderInfo& info);

} // namespace sounder
