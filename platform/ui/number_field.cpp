#include "platform/ui/number_field.h"

#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "platform/c_number.h"

namespace {

// The value set when the typed number is one within [min, max]; otherwise the refusal. Qt reads
// "inf" and "nan" as numbers: neither is one a field can hold.
template <class T>
QString takeInRange(bool isNumber, T number, double min, double max, T& value)
{
    if (!isNumber || !std::isfinite(double(number)))
        return QString::fromUtf8(kNumberMessage);
    if (!(number >= min && number <= max))
        return QString::fromUtf8(kNumberRangeMessage).arg(NumberFieldText(min), NumberFieldText(max));
    value = number;
    return {};
}

bool refused(QLineEdit* box, const QString& message, const FieldRefusal& refuse)
{
    if (refuse)
        refuse(message);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

} // namespace

QString NumberFieldRefusal(const QString& text, double min, double max, double& value)
{
    const std::optional<double> number = platform::parseWholeFinite(text.trimmed().toStdString());
    return takeInRange(number.has_value(), number.value_or(0.0), min, max, value);
}

QString IntFieldRefusal(const QString& text, int min, int max, int& value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return takeInRange(ok, number, min, max, value);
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
