/*
 * Asks which of several drawing methods to use, one radio button per text handed to the base
 * constructor. The answer travels through m_nChoice: exec turns it into a checked button, and
 * accept turns the checked button back into an index.
 */
#include "chart/ui/draw_dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/dialog_buttons.h"

namespace chart::ui {

DrawMethodDialog::DrawMethodDialog(QWidget* parent, std::initializer_list<const char*> choices) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("作图方式选择"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("选择作图方式"));
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (const char* text : choices) {
        auto* b = new QRadioButton(QString::fromUtf8(text));
        group->addButton(b);
        inner->addWidget(b);
        m_buttons << b;
    }
    // The list of choices must not be empty.
    m_buttons.front()->setChecked(true);
    layout->addWidget(box);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

int DrawMethodDialog::exec()
{
    // An index outside the buttons, such as 2 with two choices, leaves the current check as it is.
    if (m_nChoice >= 0 && m_nChoice < m_buttons.size())
        m_buttons[m_nChoice]->setChecked(true);
    return QDialog::exec();
}

void DrawMethodDialog::accept()
{
    // The index follows the order of the texts, so that order must match DrawMethod. Cancelling
    // leaves m_nChoice unchanged.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            m_nChoice = i;
    QDialog::accept();
}

CRozaDivPlanSelDlg::CRozaDivPlanSelDlg(QWidget* parent) : DrawMethodDialog(parent, {"鼠标作图", "坐标作图"}) {}

CRozaDivPlanSelDlg1::CRozaDivPlanSelDlg1(QWidget* parent)
    : DrawMethodDialog(parent, {"鼠标作图", "平面坐标作图", "经纬度作图"})
{
}

} // namespace chart::ui
