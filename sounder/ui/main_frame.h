#pragma once
// The frame window of the sounder program: menu, three tool bars, the status bar, the echogram view
// and the terminal view, the help, and the close guard.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "platform/local_link.h"
#include "platform/messages.h"

class QLabel;
class QStackedWidget;
class QToolBar;
class QAction;

namespace sounder {

class CFathomixDoc;
class CFathomixView;
class CSurveyAppLink;
class CStatusBarX;

class CMainFrame : public QMainWindow, public platform::MessageReceiver {
    Q_OBJECT
public:
    explicit CMainFrame(CFathomixDoc& doc);
    ~CMainFrame() override;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // 101 the echogram view, 102 the terminal view; each is made once and kept.
    void SwitchView(int id);
    int ActiveViewId() const;
    CFathomixView* View() { return m_view; }
    QWidget* TerminalView() { return m_terminal; }

    // Closes without the question (the language change).
    void CloseWithoutAsking();
    float BlankingDepth() const { return m_blankingDepth; }

    // Who opens files for the program (the application object).
    void SetOpenHandler(std::function<bool(const QString&)> open) { m_open = std::move(open); }
    QToolBar* FileBar() { return m_fileBar; }
    QToolBar* ControlBar() { return m_controlBar; }
    QToolBar* ReplayBar() { return m_replayBar; }
    void ShowFileBar();
    void ShowReplayBar();
    // Enables and ticks the bar buttons by the view's command rules.
    void UpdateBarStates();

    // Rebuilds menu, bar titles and pane labels in the current language.
    void Retranslate();
    void UpdateTitle();
    void OnHelpContents();
    // Starts the manual's viewer without waiting for it (help index and F1).
    void OpenManual();
    void OnFirmwareUpdate();
    void OnExportMarks();
    void OnOpen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildMenu();
    // Enables and ticks view commands of a menu by the view's rules, as the menu opens.
    void ApplyViewRules(const std::vector<QAction*>& actions) const;
    void OnLanguage(int value);
    QAction* addCommand(QMenu* menu, int id, std::function<void()> slot);

    CFathomixDoc& m_doc;
    CFathomixView* m_view = nullptr;
    QWidget* m_terminal = nullptr;
    QStackedWidget* m_views;
    QToolBar* m_fileBar;
    QToolBar* m_controlBar;
    QToolBar* m_replayBar;
    CStatusBarX* m_status;
    float m_blankingDepth = 0.0f;
    bool m_closeWithoutAsking = false;
    bool m_closing = false;
    std::function<bool(const QString&)> m_open;
    // The link with the survey program.
    platform::link::LocalLink m_link{QStringLiteral("fathomix")};
    std::unique_ptr<CSurveyAppLink> m_surveyLink;
    void StartSurveyLink();
};

// Starts an outside program detached; false when it is not there or does not start.
bool StartDetached(const QString& program, const QStringList& arguments);

// The tool bars' places as the user left them, kept in the profile; bars are found by their object
// names. A stored layout that Qt cannot read changes nothing.
void RestoreBarLayout(QMainWindow& window);
void SaveBarLayout(const QMainWindow& window);

} // namespace sounder
