#pragma once
// CSurveyPointScan: the modeless list of the current line's survey points. It shows the marked
// records of a record file and appends each point the recording path sends with WM_POINT_RECORDED
// (same thread, synchronous). It changes no file. Closing it deletes it; the owner learns through
// the closed callback, so it can forget its pointer.
#include <QDialog>

#include <filesystem>
#include <functional>

#include "platform/messages.h"
#include "project/survey_point_list.h"

class QPushButton;
class QTreeWidget;
class QLabel;

namespace project::ui {

class CSurveyPointScan : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    explicit CSurveyPointScan(std::function<void()> closed, QWidget* parent = nullptr);
    ~CSurveyPointScan() override;

    // Replaces the rows with the marked points of the file; a file that cannot be read changes nothing.
    void LoadPointFile(const std::filesystem::path& path);
    void AppendRow(const PointListRow& row);
    // The "导入" button; tests replace how the file is chosen.
    void OnImport();
    std::function<std::filesystem::path()> m_chooseFile;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    QTreeWidget* m_ListPoints = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_import = nullptr;
    QLabel* m_legendIcons[4] = {};
    QLabel* m_legendTexts[4] = {};
    std::function<void()> m_closed;
};

// The solution-status picture of a row (20 x 20).
QIcon SolutionPicture(int index);

} // namespace project::ui
