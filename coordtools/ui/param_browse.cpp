/*
 * Turns a conversion parameter set into four pages of label rows and shows them as tabs. Each page
 * gives itself a vertical layout, then builds its groups through ValueGroup, which formats nothing
 * itself and only places finished texts. The texts are made in the constructors, so a later change
 * of the parameters does not reach an open sheet. The sheet takes its tab captions from the pages'
 * window titles, which each page must therefore set.
 */
#include "coordtools/ui/param_browse.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "coordtools/ui/coord_ui_support.h"
#include "project/number_text.h"

namespace coordtools::ui {

namespace {

// A group of "label: value" rows; a value label is named after its control number.
class ValueGroup {
public:
    // The page must already have its layout, because the box is added to it here. The group object
    // itself is only a builder on the stack: box, grid and labels belong to their Qt parents and
    // outlive it.
    ValueGroup(QWidget* page, const char* title) : m_box(new QGroupBox(QString::fromUtf8(title), page))
    {
        m_grid = new QGridLayout(m_box);
        page->layout()->addWidget(m_box);
    }
    // Returns the value's label, while lastLabel gives the caption of the same row, so a caller
    // can hide both. The number goes only into the object name, such as "value1120".
    QLabel* row(const char* label, int id, const std::string& value)
    {
        auto* name = new QLabel(QString::fromUtf8(label));
        auto* text = new QLabel(qs(value));
        text->setObjectName(QStringLiteral("value%1").arg(id));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_grid->addWidget(name, m_rows, 0);
        // The row count moves on only with the second label, so that both land in the same grid
        // row.
        m_grid->addWidget(text, m_rows++, 1);
        m_last = name;
        return text;
    }
    QLabel* lastLabel() const { return m_last; }

private:
    QGroupBox* m_box;
    QGridLayout* m_grid;
    QLabel* m_last = nullptr;
    int m_rows = 0;
};

std::string f(double v, int decimals) { return project::FormatFixed(v, decimals); }

// Every nonzero flag counts as in use, not just 1.
const char* inUse(int flag, const char* yes, const char* no) { return flag != 0 ? yes : no; }

// The cast holds only for a page with a QVBoxLayout. The stretch takes the spare height and keeps
// the groups at the top.
void finish(QWidget* page) { static_cast<QVBoxLayout*>(page->layout())->addStretch(); }

} // namespace

CScanProject::CScanProject(const ConvertPar& p, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("投影参数"));
    new QVBoxLayout(this);
    ValueGroup datum(this, "椭球参数");
    datum.row("椭球名称:", 1120, p.szDatumName);
    datum.row("长 半 轴:", 1121, f(p.dDa, 6));
    datum.row("扁    率:", 1122, f(p.dDf, 10));
    ValueGroup proj(this, "投影参数");
    proj.row("中央子午线:", 1125, f(p.dTCenter, 8));
    proj.row("x加常数:", 1022, f(p.dTx, 3));
    proj.row("y加常数:", 1023, f(p.dTy, 3));
    proj.row("投影比例尺:", 1128, f(p.dTK, 6));
    proj.row("基准纬度:", 1130, f(p.dTLat, 8));
    proj.row("投影高:", 1131, f(p.dTHeight, 3));
    QLabel* azimuth = proj.row("方位角:", 1132, f(p.dTAzimuth, 8));
    // The azimuth row is shown for projection type 6 alone. Value and caption are separate labels
    // and have to be hidden together; lastLabel still means this row only because no other row has
    // been added since.
    azimuth->setVisible(p.nTMode == 6);
    proj.lastLabel()->setVisible(p.nTMode == 6);
    finish(this);
}

CScanFour::CScanFour(const ConvertPar& p, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("转换参数"));
    new QVBoxLayout(this);
    ValueGroup four(this, "四参数");
    // The control numbers are unique within one page only: 1022, for one, also occurs on the
    // projection and seven-parameter pages. A value label must be searched for below its page, not
    // below the whole sheet.
    four.row("是否使用:", 1123, inUse(p.nUseFour, "使用四参数", "不使用四参数"));
    four.row("x  平 移:", 1022, f(p.dFourX, 3));
    four.row("y  平 移:", 1023, f(p.dFourY, 3));
    four.row("旋 转 角:", 1124, f(p.dFourA, 8));
    // Twelve decimals keep a factor close to 1 readable: 1.000001234567 would shrink to 1.000001
    // with six.
    four.row("比 例 尺:", 1128, f(p.dFourK, 12));
    ValueGroup adjust(this, "校正参数");
    adjust.row("是否使用:", 1129, inUse(p.nUseCorrection, "使用校正参数", "不使用校正参数"));
    adjust.row("x  校 正:", 1125, f(p.dCorrectionX, 3));
    adjust.row("y  校 正:", 1126, f(p.dCorrectionY, 3));
    adjust.row("H  校 正:", 1127, f(p.dCorrectionH, 3));
    finish(this);
}

CScanSeven::CScanSeven(const ConvertPar& p, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("七参数"));
    new QVBoxLayout(this);
    ValueGroup seven(this, "七参数");
    seven.row("是否使用:", 1129, inUse(p.nUseSeven, "使用七参数", "不使用七参数"));
    seven.row("x  平 移:", 1022, f(p.dSevenX, 8));
    seven.row("y  平 移:", 1023, f(p.dSevenY, 8));
    seven.row("z  平 移:", 1133, f(p.dSevenZ, 8));
    seven.row("x旋转(秒):", 1134, f(p.dSevenRx, 6));
    seven.row("y旋转(秒):", 1135, f(p.dSevenRy, 6));
    seven.row("z旋转(秒):", 1131, f(p.dSevenRz, 6));
    seven.row("比例尺(ppm):", 1128, f(p.dSevenK, 8));
    finish(this);
}

CScanNihe::CScanNihe(const ConvertPar& p, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("拟合参数"));
    new QVBoxLayout(this);
    ValueGroup fit(this, "拟合参数");
    fit.row("是否使用:", 1103, inUse(p.nUseNihe, "使用拟合参数", "不使用拟合参数"));
    // Values and captions are paired by index, and the control numbers run downwards: i = 0 gives
    // A0 the number 1102, i = 5 gives A5 1097, just above X0's 1096.
    const double a[] = {p.dNiheA0, p.dNiheA1, p.dNiheA2, p.dNiheA3, p.dNiheA4, p.dNiheA5};
    const char* labels[] = {"A0:", "A1:", "A2:", "A3:", "A4:", "A5:"};
    for (int i = 0; i < 6; ++i)
        fit.row(labels[i], 1102 - i, f(a[i], 10));
    fit.row("X0:", 1096, f(p.dNiheX0, 3));
    fit.row("Y0:", 1130, f(p.dNiheY0, 3));
    finish(this);
}

CParameterBrowseSheet::CParameterBrowseSheet(const ConvertPar& par, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("参数浏览"));
    setMinimumWidth(380); // room for the four tabs side by side
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("pages");
    // The casts give the braced list one element type, without which the loop would not compile.
    // The pages start without a parent and pass to the tab widget in addTab.
    for (QWidget* page : {static_cast<QWidget*>(new CScanProject(par)), static_cast<QWidget*>(new CScanFour(par)),
                          static_cast<QWidget*>(new CScanSeven(par)), static_cast<QWidget*>(new CScanNihe(par))})
        tabs->addTab(page, page->windowTitle());
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void BrowseConversionParameters(const ConvertPar& par, QWidget* parent)
{
    // exec returns when the sheet is closed; its result is dropped because nothing can be edited
    // here.
    CParameterBrowseSheet sheet(par, parent);
    sheet.exec();
}

} // namespace coordtools::ui
