#pragma once
// CDealResultFormat, the dialog "自定义成果文件格式": a user result format's name, description,
// separator, and the items, extension of its positioning file and, when it has one, of its depth
// file. Items are added from the data list one at a time; each list's text is rebuilt from its codes.
// OK refuses a format the run could not use (deal_format.h); Esc asks before dropping the edit.
// User-interface thread only; modal.
#include <QDialog>

#include "postprocess/deal_format.h"
#include "postprocess/ui/deal_prompts.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace postprocess::ui {

class CDealResultFormat : public QDialog {
public:
    explicit CDealResultFormat(QWidget* parent = nullptr);

    // Fills the dialog from an existing format; Esc then asks about the edit, not a new format.
    void SetFormat(const DealFormatFileStruct& format);
    DealFormatFileStruct Format() const;

    // The data-list item chosen, added to or removed from the positioning (depth false) or depth list.
    void OnAddItem(bool depth);
    void OnDeleteItem(bool depth);
    void OnClearItems(bool depth);

    void accept() override;
    void reject() override;

    QListWidget* Items() const { return m_items; }
    QLineEdit* Field(const char* name) const; // "name", "description", "separator", "posExt", "depthExt"
    QLineEdit* ItemText(bool depth) const { return depth ? m_depthText : m_posText; }
    QCheckBox* DepthFile() const { return m_depthFile; }

    DealPrompts prompts;
    int m_nMode = 0; // 0 a new format, 1 an existing one

private:
    void build();
    void showDepthControls();
    void showItemTexts();

    std::string m_strPosCodes, m_strDepthCodes;
    QLineEdit *m_name, *m_description, *m_separator, *m_posExt, *m_depthExt, *m_posText, *m_depthText;
    QCheckBox* m_depthFile = nullptr;
    QListWidget* m_items = nullptr;
    std::vector<QWidget*> m_depthControls;
};

} // namespace postprocess::ui
