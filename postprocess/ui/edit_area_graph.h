#pragma once
// Tide-zone editor (CEditAreaGraph): draws one correction zone on a metric grid and keeps it in the
// project's Adjust/PolyGon.txt. The zone number, correction mode and station numbers are shown while
// the dialog is open and stored nowhere. Modal, user-interface thread.
#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>

#include "postprocess/tide_zone.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace postprocess::ui {

class CEditAreaGraph;

class ZoneArea : public QWidget {
public:
    explicit ZoneArea(CEditAreaGraph& owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CEditAreaGraph& m_owner;
};

class CEditAreaGraph : public QDialog {
public:
    // projectFolder: the zone file is projectFolder/Adjust/PolyGon.txt; stations: the first three
    // station names of the tide-station dialog.
    CEditAreaGraph(QWidget* parent, const std::filesystem::path& projectFolder, std::array<QString, 3> stations);

    TideZoneEditor& Editor() { return m_editor; }
    ZoneArea* Area() { return m_area; }
    const std::filesystem::path& ZoneFile() const { return m_strZoneFile; }
    // Message boxes, replaced by tests.
    std::function<void(const QString&)> Inform;

    void OnZoomIn();
    void OnZoomOut();
    void OnFit();
    void SetToolMode(int mode);
    void ChangeZone(int step);
    void SetCorrectionMode(int stations);
    void StationChanged(int slot);

    QLineEdit* m_station[3] = {};
    QLabel* m_stationName[3] = {};
    QLabel* m_zone = nullptr;

    // OK: writes the zone file; stays open (and says so) when it cannot.
    void accept() override;

private:
    friend class ZoneArea;
    void paintZone(QPainter& p);
    void showPosition(int x, int y);

    TideZoneEditor m_editor;
    std::filesystem::path m_strZoneFile;
    std::array<QString, 3> m_stations;
    ZoneArea* m_area = nullptr;
    QPushButton* m_tool[2] = {};
    QLabel* m_x = nullptr;
    QLabel* m_y = nullptr;
    QScrollBar* m_zoneBar = nullptr;
    int m_nZone = 1;
    bool m_fitted = false;
};

} // namespace postprocess::ui
