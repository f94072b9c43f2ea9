#include "project/ui/wizard_page.h"

#include <QLineEdit>
#include <QLocale>

#include "project/ui/project_message_box.h"

namespace project::ui {

bool CWizardPage::readNumber(QLineEdit* field, double& value)
{
    bool ok = false;
    double parsed = QLocale::c().toDouble(field->text().trimmed(), &ok);
    if (!ok) {
        ShowMessageBox(this, kNotANumberMessage, kMessageCaption, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    value = parsed;
    return true;
}

void CWizardPage::writeNumber(QLineEdit* field, double value)
{
    field->setText(QLocale::c().toString(value, 'g', 15));
}

QLineEdit* CWizardPage::lineEdit(const char* name, bool readOnly)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setReadOnly(readOnly);
    return field;
}

} // namespace project::ui
