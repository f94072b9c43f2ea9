#include "coordtools/ui/coord_ui_support.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "coordtools/library_text.h"

namespace coordtools::ui {

bool NumberFields::read(QWidget* parent) const
{
    for (const auto& [edit, value] : m_fields) {
        bool ok = false;
        const double parsed = QLocale::c().toDouble(edit->text().trimmed(), &ok);
        if (!ok) {
            project::ui::ShowMessageBox(parent, kNotANumberText, kPromptCaption, project::MsgButtons::Ok,
                                        project::MsgIcon::Exclamation);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *value = parsed;
    }
    return true;
}

void NumberFields::write() const
{
    for (const auto& [edit, value] : m_fields)
        edit->setText(QLocale::c().toString(*value, 'g', 15));
}

QLineEdit* addLabelledEdit(QGridLayout* grid, int row, std::string_view label, const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    auto* text = new QLabel(qs(label));
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void Inform(QWidget* parent, std::string_view text)
{
    project::ui::ShowMessageBox(parent, text, kPromptCaption, project::MsgButtons::Ok, project::MsgIcon::Information);
}

bool AskYesNo(QWidget* parent, std::string_view text)
{
    return project::ui::ShowMessageBox(parent, text, kPromptCaption, project::MsgButtons::YesNo,
                                       project::MsgIcon::Question) == project::MsgResult::Yes;
}

bool CheckStorableFields(QWidget* parent, std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits) {
        if (const std::string_view refusal = StorableFieldRefusal(utf8(edit->text())); !refusal.empty()) {
            Inform(parent, refusal);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace coordtools::ui
