#pragma once
// Reading a number out of a dialog's edit box the way every settings dialog does: a text that is no
// number, or a number outside the field's range, is refused with a message and the focus goes back
// to the box, so the dialog stays open.
#include <QString>

class QLineEdit;
class QWidget;

inline constexpr const char* kNumberRangeMessage = "请输入一个介于 %1 和 %2 之间的数字。";
inline constexpr const char* kNumberMessage = "请输入一个数字。";

// True with value set when the box holds a number within [min, max].
bool ReadNumberField(QWidget* dialog, QLineEdit* box, double min, double max, double& value);
// The text a number is shown with in an edit box.
QString NumberFieldText(double value);
