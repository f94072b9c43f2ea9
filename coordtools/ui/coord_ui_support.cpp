/*
 * Binds line edits to doubles and puts up the message boxes the coordinate dialogs share. write
 * fills the edits from the doubles, and read takes the texts back into the same doubles, stopping
 * at the first text that is refused. The checks return a flag and leave it to the calling dialog
 * to stay open.
 */
#include "coordtools/ui/coord_ui_support.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "coordtools/library_text.h"
#include "platform/ui/number_field.h"

namespace coordtools::ui {

bool NumberFields::read(QWidget* parent) const
{
    for (const Field& f : m_fields) {
        // The check stores into the double itself and returns an empty text on success. A caller
        // that needs all values or none must therefore bind the doubles of a copy.
        const QString refusal = NumberFieldRefusal(f.edit->text(), f.range.min, f.range.max, *f.value);
        if (!refusal.isEmpty()) {
            project::ui::ShowMessageBox(parent, utf8(NamedRefusal(NumberFieldName(parent, f.edit), refusal)), kPromptCaption, project::MsgButtons::Ok,
                                        project::MsgIcon::Exclamation);
            // Runs after the box has closed; with the text selected, the next keystroke replaces
            // it.
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    return true;
}

void NumberFields::write() const
{
    // The C locale gives a decimal point and no group separators whatever the system's settings,
    // so 1234567.5 is written just like that.
    for (const Field& f : m_fields)
        f.edit->setText(QLocale::c().toString(*f.value, 'g', 15));
}

QLineEdit* addLabelledEdit(QGridLayout* grid, int row, std::string_view label, const char* name)
{
    // Created without a parent: the widget that carries the grid's layout adopts both edit and
    // label.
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
