/*
 * Turns prompt messages into rows of a log list. The constructor puts this panel's handle in
 * g_hPromptWnd; a WM_PROMPT_MESSAGE that arrives passes through onMessage and OnPromptMessage to
 * AddLogLine, which can also be called directly. The level decides both the icon and the colour of
 * a row.
 */
#include "shell/ui/toolbar_prompt_dlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <ctime>

#include "platform/message_ids.h"
#include "shell/prompt_message.h"
#include "shell/ui/images.h"

namespace {
constexpr int kColumnWidth = 950;
}

CToolBarPromptDlg::CToolBarPromptDlg(QWidget* parent) : QWidget(parent), m_listLog(this)
{
    m_listLog.setColumnCount(1);
    m_listLog.setHeaderHidden(true);
    m_listLog.header()->resizeSection(0, kColumnWidth);
    m_listLog.setIconSize(QSize(16, 16));
    g_hPromptWnd = hwnd();
}

CToolBarPromptDlg::~CToolBarPromptDlg()
{
    unregisterReceiver();
}

platform::LRESULT CToolBarPromptDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_PROMPT_MESSAGE)
        return OnPromptMessage(wParam, lParam);
    return 0;
}

platform::LRESULT CToolBarPromptDlg::OnPromptMessage(platform::WPARAM wParam, platform::LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    // wParam carries a pointer to null-terminated text, which must stay valid during this call; a
    // null pointer still adds a line, with empty text.
    AddLogLine(text ? std::string_view(text) : std::string_view(), static_cast<int>(lParam));
    return 1;
}

void CToolBarPromptDlg::AddLogLine(std::string_view text, int level)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const shell::PromptLevelStyle style = shell::PromptStyleForLevel(level);

    auto* item = new QTreeWidgetItem(&m_listLog);
    item->setText(0, QString::fromStdString(shell::FormatPromptLine(text, local)));
    item->setIcon(0, shell::ui::LevelImage(style.image));
    item->setData(0, Qt::UserRole, level);
    // Building the item with the list as its parent appended it, so its row is the last: row 4 of
    // 5.
    const int row = m_listLog.topLevelItemCount() - 1;
    m_listLog.SetItemColor(row, style.colour);
    m_listLog.scrollToItem(item);
}

void CToolBarPromptDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves a one-pixel margin: a 300 by 100 panel gives a 298 by 98 list.
    m_listLog.setGeometry(1, 1, width() - 2, height() - 2);
}

void CToolBarPromptDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter must not act on the panel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
