/*
 * Edits the single number m_fConstDepth: the constructor writes the member into the field, and
 * accept() writes the field back once the range check passes, so Cancel or a refused text leaves
 * the member as it was.
 */
#include "acquisition/ui/input_const_depth.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace acquisition::ui {
namespace {
// A correction between the two frequencies' depths: far more than any sea floor gives.
constexpr double kMaxConstDepth = 1000.0;
} // namespace

CInputConstDepth::CInputConstDepth(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("输入双频水深改正常值"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The text is made once, from the member's initial 0.2f. A caller that assigns m_fConstDepth
    // later must also set m_edit's text.
    m_edit = new QLineEdit(QString::number(double(m_fConstDepth)), this);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("请输入双频水深常值(米):"), this);
    label->setBuddy(m_edit);
    row->addWidget(label);
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(platform::ui::OkCancelButtons(this, QStringLiteral("确认")));
}

void CInputConstDepth::accept()
{
    double value = 0.0;
    if (!ReadNumberField(this, m_edit, -kMaxConstDepth, kMaxConstDepth, value))
        return;
    m_fConstDepth = static_cast<float>(value);
    QDialog::accept();
}

} // namespace acquisition::ui
