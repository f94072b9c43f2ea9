#pragma once
// A settings command's surroundings for tests: settings, device tables, a device folder of its
// own, a count of project-file writes, whether a project is open, and the message boxes shown.
#include "acquisition/ui/settings_commands.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

namespace acqtest {

struct CommandRun {
    QTemporaryDir dir;
    project::ProjectSettings settings;
    CDeviceTables tables;
    int writes = 0;
    bool projectOpen = true;
    std::vector<QString> boxes;
    acquisition::ui::SettingsCommandHost host;

    CommandRun()
    {
        tables.BuildDeviceTables();
        host.settings = &settings;
        host.tables = &tables;
        host.deviceFolder = dir.path().toStdString();
        host.projectOpen = [this] { return projectOpen; };
        host.writeProjectSettings = [this] { ++writes; };
        host.services.messageBox = [this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                          QMessageBox::StandardButtons) {
            boxes.push_back(text);
            return QMessageBox::Ok;
        };
        settings.nGps1Port = settings.nGps2Port = settings.nCompassPort = settings.nFixboxPort =
            settings.nHeightPort = 12;
        settings.nGps1Stopbit = settings.nGps2Stopbit = settings.nCompassStopbit = settings.nFixboxStopbit =
            settings.nHeightStopbit = 1;
        settings.nGps1Bandrate = settings.nCompassBandrate = 9600;
        settings.nGps1Bytesize = 8;
    }
};

// Answers every message box the dialog shows and keeps its text.
struct BoxAnswerer {
    QStringList texts;
    QTimer timer;
    BoxAnswerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(10);
    }
};

} // namespace acqtest
