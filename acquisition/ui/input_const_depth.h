#pragma once
// CInputConstDepth: asks for the constant (metres) that dual-frequency optimisation adds to the
// high-frequency depth. m_fConstDepth holds the typed value after OK.
#include <QDialog>

class QLineEdit;

namespace acquisition::ui {

class CInputConstDepth : public QDialog {
    Q_OBJECT
public:
    explicit CInputConstDepth(QWidget* parent = nullptr);

    float m_fConstDepth = 0.2f;
    QLineEdit* m_edit = nullptr;

    // Takes the typed value; a text that is no number keeps the dialog open.
    void accept() override;
};

} // namespace acquisition::ui
