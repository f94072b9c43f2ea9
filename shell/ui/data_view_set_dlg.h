#pragma once
// CDataViewSetDlg "设置": the rows of the live data panel's table, its font and its four colours.
// The panel fills the members, runs the dialog and takes them back after OK; the dialog writes no
// file. The row editing is shell::DataViewRowEditor. Modal, user-interface thread only.
#include <QDialog>
#include <string>
#include <vector>

#include "shell/colour_rules.h"
#include "shell/data_view_rows.h"

class CColorListBox;
class CColorPicker;
class CEditEx;
class QComboBox;
class QPushButton;

class CDataViewSetDlg : public QDialog {
    Q_OBJECT
public:
    // The colours that mark a list item as a title or a content row.
    static constexpr shell::ColorRef kTitleRowColor = shell::Rgb(255, 130, 0);
    static constexpr shell::ColorRef kContentRowColor = shell::Rgb(0, 213, 53);

    // displayKeys: the live values a row can show, in the order offered.
    explicit CDataViewSetDlg(const std::vector<std::string>& displayKeys, QWidget* parent = nullptr);

    shell::ColorRef m_crForm = 0, m_crBack = 0, m_crTitle = 0, m_crContent = 0;
    int m_nFontSize = 9;
    std::string m_strFontName;
    std::vector<std::string> m_arrItems;

    // Shows the members in the controls (done when the dialog opens).
    void FillLists();
    void accept() override;
    int exec() override;

    // The controls by their ids, for the frame and tests.
    QWidget* Control(int id) const;
    CColorListBox* Contents() const { return m_contents; }
    CColorListBox* Rows() const { return m_rows; }
    CEditEx* TitleBox() const { return m_title; }
    QComboBox* SizeBox() const { return m_size; }

private:
    void showRows();
    void report(std::string_view message);
    void onRowSelected(int row);

    shell::DataViewRowEditor m_editor;
    CEditEx* m_title = nullptr;
    CColorListBox* m_contents = nullptr;
    CColorListBox* m_rows = nullptr;
    QComboBox* m_fonts = nullptr;
    QComboBox* m_size = nullptr;
    CColorPicker* m_pickers[4] = {}; // back, form, title, content
    bool m_showing = false;
};
