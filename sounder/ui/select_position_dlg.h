#pragma once
// The jump-to list: the pulse file's mark lines, ruler lines and settings records, filtered by three
// check boxes; OK returns the element position of the chosen row. User-interface thread only.
#include <QDialog>

#include "sounder/pulse_file_index.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace sounder {

class CSelectPositionDlg : public QDialog {
public:
    // `selection`: the element position to show selected (and returned when nothing is chosen).
    CSelectPositionDlg(const CPulseFileIndex& index, int selection, QWidget* parent = nullptr);

    int Selection() const { return m_selection; }
    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QCheckBox* Filter(int kind) const { return m_filters[kind]; }

    void accept() override;

private:
    void FillList();

    const CPulseFileIndex& m_index;
    int m_selection;
    QListWidget* m_list;
    QCheckBox* m_filters[3];
    QPushButton* m_ok;
};

} // namespace sounder
