#pragma once
// The message-log panel, first page of the information bar: one time-stamped, coloured line for
// every ShowPromptMessage. Lines stay until the program ends.
#include <QWidget>
#include <string_view>

#include "platform/messages.h"
#include "shell/ui/my_list.h"

class CToolBarPromptDlg : public QWidget, public platform::MessageReceiver {
    Q_OBJECT
public:
    explicit CToolBarPromptDlg(QWidget* parent = nullptr);
    ~CToolBarPromptDlg() override;

    // Formats and appends one line.
    void AddLogLine(std::string_view text, int level);

    CMyList* List() { return &m_listLog; }

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::LRESULT OnPromptMessage(platform::WPARAM wParam, platform::LPARAM lParam);

    CMyList m_listLog;
};
