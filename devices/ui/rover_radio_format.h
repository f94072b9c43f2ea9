#pragma once
// The rover differential-format dialog ("移动站差分格式设置"): which differential format the GPS1 and
// GPS2 rover receivers are told to expect. The frame fills it from the project settings, and after
// OK stores the two choices and sends the receivers their commands.
#include <QDialog>

class QComboBox;

class CRoverRadioFormat : public QDialog {
    Q_OBJECT
public:
    // The receiver model whose lists name the "#sic" dialect's formats.
    static constexpr int kSicModel = 3;

    // The stored formats (nGPS1DifFormat, nGPS2DifFormat), whether GPS2 is used (nGPS2Use) and the
    // two receiver models (nGPS1Type, nGPS2Type).
    CRoverRadioFormat(int gps1Format, int gps2Format, bool gps2Used, int gps1Model, int gps2Model,
                      QWidget* parent = nullptr);

    int m_nGps1DiffFormat = 0;
    int m_nGps2DiffFormat = 0;

    QComboBox* gps1List() const { return m_list1; }
    QComboBox* gps2List() const { return m_list2; }

    void accept() override;

private:
    QComboBox* m_list1;
    QComboBox* m_list2;
};
