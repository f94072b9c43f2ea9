#pragma once
// Reading a number out of a dialog's edit box the way every settings dialog does: a text that is no
// number, a number that is not finite, or a number outside the field's range, is refused with a
// message and the focus goes back to the box, so the dialog stays open.
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

inline constexpr const char* kNumberRangeMessage = "请输入一个在 %1 和 %2 之间的数字。";
inline constexpr const char* kNumberMessage = "请输入一个数字。";
// The font sizes, in points, a settings dialog takes.
inline constexpr int kMinFontSize = 1, kMaxFontSize = 200;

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
// The same with the refusal in a warning box over the dialog, after the field's name.
bool ReadNumberField(QWidget* dialog, QLineEdit* box, double min, double max, double& value);
bool ReadIntField(QWidget* dialog, QLineEdit* box, int min, int max, int& value);
// The same for a list of whole numbers (a font size list), its refusal after the given name.
bool ReadIntBox(QWidget* dialog, QComboBox* box, const QString& name, int min, int max, int& value);
bool ReadIntBox(QComboBox* box, const QString& name, int min, int max, int& value, const FieldRefusal& refuse);
// The name a refusal gives the box: the text of the label whose buddy it is, without its colon, else
// the box's accessible name (for a box whose label names a row or a column of boxes).
QString NumberFieldName(const QWidget* dialog, const QLineEdit* box);
// "name：message", or the message alone for a box without a name.
QString NamedRefusal(const QString& name, const QString& message);
// The refusal of a typed table cell, named by its row and its column's header ("第3行 东坐标："),
// empty when the cell holds a number within [min, max] (value is then set); a refused cell becomes
// the current one.
QString NumberCellRefusal(QTableWidget* table, int row, int column, double min, double max, double& value);
// The text a number is shown with in an edit box.
QString NumberFieldText(double value);
