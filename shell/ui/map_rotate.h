#pragma once
// Asks for the rotation angle of the background map, in degrees.
#include <QDialog>

class QLineEdit;

class CMapRotate : public QDialog {
    Q_OBJECT
public:
    explicit CMapRotate(QWidget* parent = nullptr);

    double m_dAngle = 0.0;

    // Shows m_dAngle in the box; called before the dialog is shown.
    void UpdateData();
    QLineEdit* AngleEdit() const { return m_edit; }

    // Takes the angle from the box; a text that is no number is refused with a message and the
    // dialog stays open.
    void accept() override;

    static constexpr const char* kNotANumber = "请输入一个数字。";

private:
    QLineEdit* m_edit;
};
