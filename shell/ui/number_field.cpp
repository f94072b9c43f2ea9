/*
 * Checks the text of an edit box against a range and reports the result as a message, where an
 * empty message means accepted. The Refusal functions only parse and compare; the Read functions
 * add the reaction, which is to report the message, then return the focus to the box. The caller's
 * value is written only on success.
 */
#include "shell/ui/number_field.h"

#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

namespace {

// Qt reads "inf" and "nan" as numbers: neither is one a field can hold.
QString rangeRefusal(bool isNumber, double number, double min, double max)
{
    if (!isNumber || !std::isfinite(number))
        return QString::fromUtf8(kNumberMessage);
    // Both limits are allowed: with 0 to 360, 360 passes and 360.5 is refused.
    if (number >= min && number <= max)
        return {};
    return QString::fromUtf8(kNumberRangeMessage).arg(NumberFieldText(min), NumberFieldText(max));
}

bool refused(QLineEdit* box, const QString& message, const FieldRefusal& refuse)
{
    if (refuse)
        refuse(message);
    // Runs after the message has been reported, so the focus returns to the box once a modal
    // message closes. Selecting the text lets the next typing replace it.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

} // namespace

QString NumberFieldRefusal(const QString& text, double min, double max, double& value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    QString refusal = rangeRefusal(ok, number, min, max);
    if (refusal.isEmpty())
        value = number;
    return refusal;
}

QString IntFieldRefusal(const QString& text, int min, int max, int& value)
{
    bool ok = false;
    // Text such as "3.5" fails here and gets the not-a-number message, whatever the range.
    const int number = text.trimmed().toInt(&ok);
    QString refusal = rangeRefusal(ok, number, min, max);
    if (refusal.isEmpty())
        value = number;
    return refusal;
}

bool ReadNumberField(QLineEdit* box, double min, double max, double& value, const FieldRefusal& refuse)
{
    const QString refusal = NumberFieldRefusal(box->text(), min, max, value);
    return refusal.isEmpty() || refused(box, refusal, refuse);
}

bool ReadIntField(QLineEdit* box, int min, int max, int& value, const FieldRefusal& refuse)
{
    const QString refusal = IntFieldRefusal(box->text(), min, max, value);
    return refusal.isEmpty() || refused(box, refusal, refuse);
}

bool ReadNumberField(QWidget* dialog, QLineEdit* box, double min, double max, double& value)
{
    return ReadNumberField(box, min, max, value,
                           [dialog](const QString& message) { QMessageBox::warning(dialog, QString(), message); });
}

QString NumberFieldText(double value)
{
    return QString::number(value, 'g', 15);
}
