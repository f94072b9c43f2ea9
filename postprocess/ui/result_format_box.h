#pragma once
// The result-format row of both output dialogs (the wizard's last page and the corrected-output
// dialog): the format box, its new, edit and delete commands over dealformat.fmt
// (postprocess/deal_format_book.h), and the DXF text size, shown while the chosen format's name
// holds "dxf" in any case. Every change of the choice or of the formats is written to the file at
// once, so either dialog opens with the last choice. User-interface thread only.
#include <QWidget>

#include <filesystem>
#include <functional>

#include "postprocess/deal_format_book.h"
#include "postprocess/ui/deal_prompts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace postprocess::ui {

// The format box: the three built-in formats, then the user formats.
QStringList FormatBoxTexts(const std::vector<DealFormatFileStruct>& formats);
bool FormatWantsTextSize(const QString& formatText);

class ResultFormatBox : public QWidget {
public:
    // prompts: the owning dialog's, so that tests answering the dialog answer the box too.
    ResultFormatBox(std::filesystem::path formatFile, DealPrompts& prompts, QWidget* parent = nullptr);

    void OnSelect(int index);
    void OnNewFormat();
    void OnEditFormat();
    void OnDeleteFormat();

    int Index() const;
    const std::vector<DealFormatFileStruct>& UserFormats() const { return m_book.Formats(); }
    // The text size while it is shown, else 1.0; false (told, focus on the field) when it is no number.
    bool ReadTextSize(double& size);

    QComboBox* Combo() const { return m_combo; }
    QLineEdit* TextSize() const { return m_textSize; }
    QLabel* TextSizeLabel() const { return m_textSizeLabel; }
    QPushButton* Button(int k) const { return m_buttons[std::size_t(k)]; } // new, edit, delete

    // Runs the format dialog on a format (isNew: an empty one); true when it ended with OK. Tests
    // replace it.
    std::function<bool(DealFormatFileStruct& format, bool isNew)> EditFormat;

private:
    void fill();
    void showTextSize();
    void tellFailure(const std::string& error);

    DealFormatBook m_book;
    DealPrompts& m_prompts;
    QComboBox* m_combo = nullptr;
    QLabel* m_textSizeLabel = nullptr;
    QLineEdit* m_textSize = nullptr;
    std::vector<QPushButton*> m_buttons;
    bool m_bFilling = false;
};

} // namespace postprocess::ui
