#pragma once
// The point stake-out dialogs.
//   CPointLayoutDlg      "点放样": how the target is given (picked on the chart, plane coordinates, or
//                        latitude and longitude), the prompt distances and the sound prompt; OK enters
//                        stake-out, "退出点放样" leaves it (the dialog ends cancelled with m_bExitLayout
//                        set), Esc changes nothing.
//   CPtLayoutSelShowDlg  "放样点": a reference point picked on the chart, to be confirmed as the target.
// Both are modal; user-interface thread only.
#include <QDialog>
#include <functional>

#include "chart/survey_entities.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPointLayoutDlg : public QDialog {
    Q_OBJECT
public:
    // A point taken from a coordinate library: false when none was chosen.
    struct LibraryPoint {
        QString name, code;
        double a = 0, b = 0, c = 0; // x, y, h, or latitude, longitude, height
    };
    // geographic: the latitude/longitude library, else the plane one.
    using LibraryPicker = std::function<bool(bool geographic, LibraryPoint& point)>;

    explicit CPointLayoutDlg(QWidget* parent = nullptr);

    int m_nSelMode = 0;
    int m_bExitLayout = 0;
    QString m_strName, m_strCode;
    int m_bSoundPrompt = 0;
    double m_dMaxPrompt = 0, m_dMinPrompt = 0;
    double m_dX = 0, m_dY = 0, m_dH = 0;
    double m_dLatitude = 0, m_dLongitude = 0, m_dHeight = 0;
    QString m_strLLName, m_strLLCode;

    void SetLibraryPicker(LibraryPicker picker) { m_picker = std::move(picker); }
    // Shows the fields in the controls, or (saving) takes them back; false when a number is refused.
    bool UpdateData(bool saving = true);

    // For tests and the frame's screenshot.
    QLineEdit* Edit(int id) const;
    QPushButton* ExitButton() const { return m_exitButton; }
    QPushButton* LibraryButton() const { return m_libraryButton; }
    QLabel* Label(int id) const;
    void SelectMode(int mode);

    void accept() override;
    int exec() override;

private:
    void OnModeChanged();
    void OnLibrary();

    QButtonGroup* m_modes = nullptr;
    QCheckBox* m_sound = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_libraryButton = nullptr;
    QLabel* m_labels[3] = {};
    LibraryPicker m_picker;
    bool m_initialised = false;
};

class CPtLayoutSelShowDlg : public QDialog {
    Q_OBJECT
public:
    CPtLayoutSelShowDlg(const chart::RefPoint& point, QWidget* parent = nullptr);
    QString Text(int id) const;
    QString LabelText(int index) const;

private:
    chart::RefPoint m_point;
};
