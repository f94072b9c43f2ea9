#pragma once
// What the five pages of the project wizard share: their data exchange between members and
// controls, and numeric fields that refuse a text that is no number.
#include <QString>
#include <QWidget>

#include "platform/c_number.h"

class QLineEdit;

namespace project::ui {

inline constexpr const char* kNotANumberMessage = "请输入一个数字。";

class CWizardPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    int m_bLoaded = 0;

    // Builds the page's state from what it was handed; run once, before the page is first shown.
    virtual void OnInitDialog() = 0;
    // Controls to members; false when a numeric field held no number (its member kept its value).
    virtual bool readControls() = 0;
    virtual void writeControls() = 0;

    // Reads the controls; the first numeric field that held no number in its range, or null.
    QLineEdit* readFields();
    // Reads the controls; when a numeric field held no number, says which one and puts the focus
    // on it, and returns false.
    bool readFieldsOrWarn();
    // Tells the user that the field holds no number in its range, naming it by its label.
    void warnNotANumber(QLineEdit* field);

protected:
    // A numeric field to its member; a text that is not one number within the range (the whole
    // field, finite) leaves the member as it was and is told by warnNotANumber.
    bool readNumber(QLineEdit* field, const platform::NumberRange& range, double& value);
    bool readInteger(QLineEdit* field, const platform::NumberRange& range, int& value);
    void writeNumber(QLineEdit* field, double value);
    // A text field of the page, found by its name.
    QLineEdit* lineEdit(const char* name, bool readOnly = false);

private:
    // The label whose buddy the field is; with its group's title when another label reads the same.
    QString fieldName(QLineEdit* field) const;

    bool refuseField(QLineEdit* field, const QString& refusal);

    QLineEdit* m_badNumberField = nullptr;
    QString m_badNumberRefusal;
};

} // namespace project::ui
