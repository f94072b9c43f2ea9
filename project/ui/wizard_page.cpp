#include "project/ui/wizard_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {

bool CWizardPage::readNumber(QLineEdit* field, double& value)
{
    bool ok = false;
    double parsed = QLocale::c().toDouble(field->text().trimmed(), &ok);
    if (!ok) {
        if (!m_badNumberField)
            m_badNumberField = field;
        return false;
    }
    value = parsed;
    return true;
}

QLineEdit* CWizardPage::readFields()
{
    m_badNumberField = nullptr;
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
    const std::string text = name.isEmpty() ? std::string(kNotANumberMessage)
                                            : utf8(name) + "：" + kNotANumberMessage;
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
        if (group && std::count_if(labels.begin(), labels.end(), sameText) > 1)
            return group->title() + QLatin1Char(' ') + label->text();
        return label->text();
    }
    return {};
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
