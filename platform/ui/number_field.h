#pragma once
// Reading a number out of a dialog's edit box the way every settings dialog does: a text that is no
// number, a number that is not finite, or a number outside the field's range, is refused with a
// message and the focus goes back to the box, so the dialog stays open.
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

inline constexpr const char* kNumberRangeMessage = "请输入一个介于 %1 和 %2 之间的数字。";
inline constexpr const char* kNumberMessage = "请输入一个数字。";

// The refusal shown for a typed text: empty when the text is a finite number within [min, max]
// (value is then set); otherwise the message naming what the field takes, value unchanged.
QString NumberFieldRefusal(const QString& text, double min, double max, double& value);
// The same for a whole number within [min, max].
QString IntFieldRefusal(const QString& text, int min, int max, int& value);

using FieldRefusal = std::function<void(const QString& message)>;

// True with value set when the box holds a number within [min, max]; otherwise refuse(message) is
// called and the focus goes back to the box.
bool ReadNumberField(QLineEdit* box, double min, double max, double& value, const FieldRefusal& refuse);
bool ReadIntField(QLineEdit* box, int min, int max, int& value, const FieldRefusal& refuse);
// The same with the refusal in a warning box over the dialog.
bool ReadNumberField(QWidget* dialog, QLineEdit* box, double min, double max, double& value);
// The text a number is shown with in an edit box.
QString NumberFieldText(double value);
