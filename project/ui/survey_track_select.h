#pragma once
// CSurveyTrackSelect: the modal choice of the record files the chart draws as tracks. It starts
// from the project's track list (ticked) and the Data folder's other record files (unticked); on OK
// Tracks() holds the ticked files in row order. The caller stores them and reloads the chart.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

#include "project/track_select.h"

class QTreeWidget;

namespace project::ui {

class CSurveyTrackSelect : public QDialog {
    Q_OBJECT
public:
    CSurveyTrackSelect(const std::vector<std::filesystem::path>& listed, const std::filesystem::path& dataFolder,
                       QWidget* parent = nullptr);

    void OnSelectAll();
    void OnSelectNone();
    // "导入": appends a ticked row per chosen file (a file already listed gets a second row).
    void OnImport();
    // How files are chosen for the import; tests replace it.
    std::function<std::vector<std::filesystem::path>()> m_chooseFiles;

    // The ticked rows, valid after OK.
    const std::vector<std::filesystem::path>& Tracks() const { return m_tracks; }

    QTreeWidget* m_ListTracks = nullptr;

    void accept() override;

private:
    void addRow(const std::filesystem::path& path, bool ticked, int shortenTo);
    void tickAll(bool ticked);

    std::filesystem::path m_dataFolder;
    std::vector<std::filesystem::path> m_arrRowFiles;
    std::vector<std::filesystem::path> m_tracks;
};

} // namespace project::ui
