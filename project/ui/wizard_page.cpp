/*
 * Reads a page's fields into its members and reports the first one refused. readFields clears the
 * recorded refusal and calls the page's readControls; readNumber and readInteger pass their
 * results through refuseField, which records the first failure. readFieldsOrWarn then hands that
 * field to warnNotANumber, which shows the recorded text.
 */
#include "project/ui/wizard_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

#include "platform/ui/number_field.h"
#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {

bool CWizardPage::refuseField(QLineEdit* field, const QString& refusal)
{
    if (refusal.isEmpty())
        return true;
    // Later refusals still return false but do not replace the first, so the message and the focus
    // go to the same field.
    if (!m_badNumberField) {
        m_badNumberField = field;
        m_badNumberRefusal = refusal;
    }
    return false;
}

bool CWizardPage::readNumber(QLineEdit* field, const platform::NumberRange& range, double& value)
{
    return refuseField(field, NumberFieldRefusal(field->text(), range.min, range.max, value));
}

bool CWizardPage::readInteger(QLineEdit* field, const platform::NumberRange& range, int& value)
{
    return refuseField(field, IntFieldRefusal(field->text(), int(range.min), int(range.max), value));
}

QLineEdit* CWizardPage::readFields()
{
    // Without this reset a field corrected since the last read would still be reported.
    m_badNumberField = nullptr;
    m_badNumberRefusal.clear();
    readControls();
    return m_badNumberField;
}

bool CWizardPage::readFieldsOrWarn()
{
    QLineEdit* bad = readFields();
    if (bad)
        warnNotANumber(bad);
    return bad == nullptr;
}

void CWizardPage::warnNotANumber(QLineEdit* field)
{
    const QString name = fieldName(field);
    // The recorded text belongs to one field; another field passed in gets the general message.
    const std::string refusal =
        field == m_badNumberField && !m_badNumberRefusal.isEmpty() ? utf8(m_badNumberRefusal) : kNotANumberMessage;
    const std::string text = name.isEmpty() ? refusal : utf8(name) + "：" + refusal;
    ShowMessageBox(this, text, kMessageCaption, MsgButtons::Ok, MsgIcon::Exclamation);
    field->setFocus();
    field->selectAll();
}

QString CWizardPage::fieldName(QLineEdit* field) const
{
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() != field)
            continue;
        const auto sameText = [&](QLabel* other) { return other->text() == label->text(); };
        auto* group = qobject_cast<QGroupBox*>(label->parentWidget());
        // The list contains this label too, so only a count above 1 means that another label reads
        // the same.
        if (group && std::count_if(labels.begin(), labels.end(), sameText) > 1)
            return group->title() + QLatin1Char(' ') + label->text();
        return label->text();
    }
    // A field whose label stands after it, or beside a choice, carries its name itself.
    return field->accessibleName();
}

void CWizardPage::writeNumber(QLineEdit* field, double value)
{
    // The C locale writes a decimal point whatever the system's language; 15 significant digits
    // show 0.1 as 0.1, not 0.10000000000000001.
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
