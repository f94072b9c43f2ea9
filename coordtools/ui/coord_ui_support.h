#pragma once
// What the coordinate dialogs share: numeric edits bound to doubles that refuse a text that is no
// number, labelled rows, and the message boxes (through the project dialogs' handler, which tests
// replace to answer them).
#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/c_number.h"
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

// A coordinate of the conversion tool: geodetic angles, geocentric and plane metres alike.
inline constexpr platform::NumberRange kCoordinateRange{-1.0e9, 1.0e9};

// Numeric edits and the doubles they exchange with.
class NumberFields {
public:
    void bind(QLineEdit* edit, double* value, platform::NumberRange range) { m_fields.push_back({edit, value, range}); }
    // Every field to its double. At the first text that is not one finite number within its range:
    // the message naming the field by its label, the focus on that edit, false; the doubles read
    // before it keep their new values, the rest their old ones.
    bool read(QWidget* parent) const;
    // Every double to its field (up to 15 significant digits).
    void write() const;

private:
    struct Field {
        QLineEdit* edit;
        double* value;
        platform::NumberRange range;
    };
    std::vector<Field> m_fields;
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
