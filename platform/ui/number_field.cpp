/*
 * Checks text typed into edit boxes, combo boxes and table cells against a number range and
 * handles the refusal. NumberFieldRefusal and IntFieldRefusal decide; an empty message means the
 * number was accepted, and the readers test just that. The box readers pass a refusal to a
 * callback, which in the dialog overloads shows a warning box, and then put the focus back. The
 * table version returns the message and leaves showing it to its caller.
 */
#include "platform/ui/number_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QMessageBox>
#include <optional>

#include "platform/c_number.h"

namespace {

// The value set when the typed text is one number within [min, max]; otherwise the refusal. The
// text is read by the platform's whole-field reader, the one that files' numbers go through too.
template <class T, class Number>
QString takeInRange(const std::optional<Number>& number, double min, double max, T& value)
{
    if (!number)
        return QString::fromUtf8(kNumberMessage);
    // Both ends belong to the range: with 1 to 200, 200 passes and 201 is refused. The test is
    // negated as a whole so that a NaN, for which both comparisons are false, would be refused
    // too.
    if (!(double(*number) >= min && double(*number) <= max))
        return QString::fromUtf8(kNumberRangeMessage).arg(NumberFieldText(min), NumberFieldText(max));
    value = static_cast<T>(*number);
    return {};
}

// Returns false in every case, so the readers can end in one expression. The callback comes before
// the focus change because a warning box takes the focus while it is open.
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
    return takeInRange(platform::parseWholeFinite(text.trimmed().toStdString()), min, max, value);
}

QString IntFieldRefusal(const QString& text, int min, int max, int& value)
{
    return takeInRange(platform::parseWholeInt(text.trimmed().toStdString()), min, max, value);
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
    return ReadNumberField(box, min, max, value, [dialog, box](const QString& message) {
        QMessageBox::warning(dialog, QString(), NamedRefusal(NumberFieldName(dialog, box), message));
    });
}

bool ReadIntField(QWidget* dialog, QLineEdit* box, int min, int max, int& value)
{
    return ReadIntField(box, min, max, value, [dialog, box](const QString& message) {
        QMessageBox::warning(dialog, QString(), NamedRefusal(NumberFieldName(dialog, box), message));
    });
}

bool ReadIntBox(QWidget* dialog, QComboBox* box, const QString& name, int min, int max, int& value)
{
    return ReadIntBox(box, name, min, max, value,
                      [dialog](const QString& message) { QMessageBox::warning(dialog, QString(), message); });
}

bool ReadIntBox(QComboBox* box, const QString& name, int min, int max, int& value, const FieldRefusal& refuse)
{
    // In an editable box this is the typed text, so a number missing from the list is checked as
    // well.
    const QString refusal = IntFieldRefusal(box->currentText(), min, max, value);
    if (refusal.isEmpty())
        return true;
    if (refuse)
        refuse(NamedRefusal(name, refusal));
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

QString NumberFieldName(const QWidget* dialog, const QLineEdit* box)
{
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->buddy() != box)
            continue;
        QString text = label->text().trimmed();
        // Both the ASCII and the full-width colon go, since NamedRefusal puts its own after the
        // name.
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
            text.chop(1);
        return text;
    }
    return box->accessibleName();
}

QString NumberCellRefusal(QTableWidget* table, int row, int column, double min, double max, double& value)
{
    // A cell that was never filled has no item and is checked as empty text.
    const QTableWidgetItem* cell = table->item(row, column);
    const QString refusal = NumberFieldRefusal(cell ? cell->text() : QString(), min, max, value);
    if (refusal.isEmpty())
        return {};
    const QTableWidgetItem* header = table->horizontalHeaderItem(column);
    table->setCurrentCell(row, column);
    return NamedRefusal(QStringLiteral("第%1行 %2").arg(row + 1).arg(header ? header->text() : QString()), refusal);
}

QString NamedRefusal(const QString& name, const QString& message)
{
    return name.isEmpty() ? message : name + QStringLiteral("：") + message;
}

QString NumberFieldText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 shows as 0.1, where seventeen would
    // give 0.10000000000000001, and 200.0 shows as 200.
    return QString::number(value, 'g', 15);
}
