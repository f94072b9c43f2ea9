/*
 * Shows measured points in a table, with a coloured dot for the solution state of each and a
 * legend below. Rows come from two sources that meet in AppendRow: an imported file, which
 * replaces the list, and recorded-point messages, which add to its end. The window deletes itself
 * on closing, after telling its owner through the callback.
 */
#include "project/ui/survey_point_scan.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/message_ids.h"
#include "project/ui/qt_text.h"

namespace project::ui {

namespace {

// image is an index for SolutionPicture, so the legend draws the same dots as the rows.
struct Legend {
    int image;
    const char* text;
};
constexpr Legend kLegend[] = {{2, "固定解"}, {3, "浮点解"}, {4, "差分解"}, {5, "单点解"}};

struct Column {
    const char* title;
    int width;
};
// The order must match PointListRow::columns, because AppendRow fills the cells by index.
constexpr Column kColumns[kPointListColumns] = {{"点名", 80},  {"时间", 90}, {"坐标x", 110}, {"坐标y", 110},
                                                {"高程h", 70}, {"水深", 70}, {"解状态", 70}, {"HRMS", 70},
                                                {"VRMS", 70},  {"卫星数", 70}};

} // namespace

QIcon SolutionPicture(int index)
{
    static const QColor colours[] = {Qt::gray, Qt::gray, QColor(0, 160, 0), QColor(230, 180, 0), QColor(0, 90, 220),
                                     QColor(210, 30, 30)};
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    // An index outside 0 to 5 falls back to the last colour: 9 is drawn red, like 5.
    p.setBrush(colours[index >= 0 && index < 6 ? index : 5]);
    p.drawEllipse(QRectF(3.5, 3.5, 13, 13));
    return QIcon(pixmap);
}

CSurveyPointScan::CSurveyPointScan(std::function<void()> closed, QWidget* parent)
    : QDialog(parent), m_closed(std::move(closed))
{
    setWindowTitle(qs("查看测量点坐标"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Qt deletes the dialog once its close is accepted, so it must be created with new and not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ListPoints = new QTreeWidget(this);
    m_ListPoints->setRootIsDecorated(false);
    m_ListPoints->setAllColumnsShowFocus(true);
    m_ListPoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ListPoints->header()->setSectionsMovable(true);
    m_ListPoints->setIconSize(QSize(20, 20));
    m_ListPoints->setColumnCount(kPointListColumns);
    QStringList titles;
    for (const Column& c : kColumns)
        titles << qs(c.title);
    m_ListPoints->setHeaderLabels(titles);
    m_ListPoints->header()->setDefaultAlignment(Qt::AlignCenter);
    for (int i = 0; i < kPointListColumns; ++i)
        m_ListPoints->setColumnWidth(i, kColumns[i].width);
    m_import = new QPushButton(qs("导入"), this);
    connect(m_import, &QPushButton::clicked, this, &CSurveyPointScan::OnImport);
    for (int i = 0; i < 4; ++i) {
        m_legendIcons[i] = new QLabel(this);
        m_legendIcons[i]->setPixmap(SolutionPicture(kLegend[i].image).pixmap(20, 20));
        m_legendIcons[i]->setAlignment(Qt::AlignCenter);
        m_legendTexts[i] = new QLabel(qs(kLegend[i].text), this);
    }
    // Kept as a replaceable function so that OnImport does not depend on the file dialog.
    // Cancelling gives an empty path, which OnImport ignores.
    m_chooseFile = [this]() -> std::filesystem::path {
        const QString file = QFileDialog::getOpenFileName(this, qs("打开文件"), QString(),
                                                          qs("原始测量文件  (*.org)"));
        return file.toStdString();
    };
    resize(640, 480);
}

CSurveyPointScan::~CSurveyPointScan()
{
    unregisterReceiver();
}

void CSurveyPointScan::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // There is no layout, so every position is worked out here. At 640 x 480 the list ends at y =
    // 435 and the legend icons start at 441; each legend entry takes 96 pixels, 32 for the icon
    // and 64 for the text.
    const int cx = width(), cy = height();
    m_ListPoints->setGeometry(10, 35, cx - 20, cy - 80);
    m_import->setGeometry(cx - 92, 5, 80, 25);
    for (int i = 0; i < 4; ++i) {
        m_legendIcons[i]->setGeometry(10 + 96 * i, cy - 39, 32, 32);
        m_legendTexts[i]->setGeometry(42 + 96 * i, cy - 30, 64, 16);
    }
}

void CSurveyPointScan::closeEvent(QCloseEvent* event)
{
    // The callback runs while the dialog still exists, before the base class handles the event.
    if (m_closed)
        m_closed();
    QDialog::closeEvent(event);
}

void CSurveyPointScan::AppendRow(const PointListRow& row)
{
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    auto* item = new QTreeWidgetItem(m_ListPoints);
    for (int i = 0; i < kPointListColumns; ++i) {
        item->setText(i, qs(row.columns[i]));
        item->setTextAlignment(i, Qt::AlignCenter);
    }
    item->setIcon(0, SolutionPicture(row.nImage));
}

void CSurveyPointScan::LoadPointFile(const std::filesystem::path& path)
{
    const auto rows = ReadPointListFile(path);
    // The file is read before the list is cleared, so a failed read keeps the rows already shown.
    if (!rows)
        return;
    m_ListPoints->clear();
    for (const PointListRow& row : *rows)
        AppendRow(row);
}

void CSurveyPointScan::OnImport()
{
    const std::filesystem::path file = m_chooseFile ? m_chooseFile() : std::filesystem::path();
    if (!file.empty())
        LoadPointFile(file);
}

platform::LRESULT CSurveyPointScan::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    // wParam carries the address of the recorded point. Its texts are copied into the row during
    // this call, so the sender must keep the record alive until the message is handled. A zero
    // wParam adds nothing.
    if (msg == platform::msg::WM_POINT_RECORDED && wParam)
        AppendRow(PointListRowOf(*reinterpret_cast<const OrgFileStruct*>(wParam)));
    return 0;
}

} // namespace project::ui
