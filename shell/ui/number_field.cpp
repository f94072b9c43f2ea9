#include "shell/ui/number_field.h"

#include <QLineEdit>
#include <QMessageBox>

bool ReadNumberField(QWidget* dialog, QLineEdit* box, double min, double max, double& value)
{
    bool ok = false;
    const double number = box->text().trimmed().toDouble(&ok);
    if (ok && number >= min && number <= max) {
        value = number;
        return true;
    }
    const QString message = ok ? QString::fromUtf8(kNumberRangeMessage).arg(NumberFieldText(min), NumberFieldText(max))
                               : QString::fromUtf8(kNumberMessage);
    QMessageBox::warning(dialog, QString(), message);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

QString NumberFieldText(double value)
{
    return QString::number(value, 'g', 15);
}
