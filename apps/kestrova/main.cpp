// Kestrova, the survey and navigation program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("水上工程－Kestrova"));
    frame.showMaximized();
    return app.exec();
}
