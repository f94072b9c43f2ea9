#pragma once
// The about box of the small dialog programs (ondrevar, quellbay): the program's icon beside its
// text lines, and "确定". On Windows it hangs from the system menu, which Qt does not offer here, so
// the programs open it from a button named after that menu item.
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace platform::ui {

// Builds the box (not shown); its owner runs it with exec().
QDialog* MakeAboutBox(QWidget* parent, const QString& title, const QStringList& lines);

} // namespace platform::ui
