#pragma once
// What the coordinate dialogs share: numeric edits bound to doubles that refuse a text that is no
// number, labelled rows, and the message boxes (through the project dialogs' handler, which tests
// replace to answer them).
#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace coordtools::ui {

using project::ui::qs;
using project::ui::utf8;

inline constexpr std::string_view kNotANumberText = "请输入一个数字。";
inline constexpr std::string_view kPromptCaption = "提示";

// Numeric edits and the doubles they exchange with.
class NumberFields {
public:
    void bind(QLineEdit* edit, double* value) { m_fields.emplace_back(edit, value); }
    // Every field to its double. At the first text that is no number: the message, the focus on that
    // edit, false; the doubles read before it keep their new values, the rest their old ones.
    bool read(QWidget* parent) const;
    // Every double to its field (up to 15 significant digits).
    void write() const;

private:
    std::vector<std::pair<QLineEdit*, double*>> m_fields;
};

// A QLineEdit named `name` with its label in column 0 of `row`.
QLineEdit* addLabelledEdit(QGridLayout* grid, int row, std::string_view label, const char* name);

// Information, question (true on Yes) and warning boxes with the caption "提示".
void Inform(QWidget* parent, std::string_view text);
bool AskYesNo(QWidget* parent, std::string_view text);

// Refuses a typed name or code that holds a comma or line break (it would split the file line) or a
// character the GBK files cannot hold.
bool CheckStorableFields(QWidget* parent, std::initializer_list<QLineEdit*> edits);

} // namespace coordtools::ui
