#pragma once
// What the sounder settings dialogs share: where they report a change (the main window), what an
// OK does while a recording runs, and the read-back title.
#include <QDialog>
#include <QString>
#include <QTimer>

#include "platform/messages.h"
#include "sounder/reply_sync.h"

class QLabel;
class QRadioButton;

namespace sounder {

class CEchoDeviceCtrl;
class CFathomixDoc;
class CFathomixView;
class CTraButton;

// Command 40087: the view refreshes its parameter controls.
inline constexpr unsigned kRefreshParamsCommand = 40087;

// Who the settings dialogs report to: the document, the echogram view (may be null) and the main
// window that takes the blanking and refresh messages (may be null).
struct SettingsTarget {
    CFathomixDoc* doc = nullptr;
    CFathomixView* view = nullptr;
    platform::HWND frame;
};

// The main window recomputes its blanking depth from the sounder's values.
void PostBlankingChanged(const SettingsTarget& target);
// After an OK: while recording, the parameter log starts again from the whole set and (with the
// display-parameter option) a settings record goes into the recording; the view refreshes its
// parameter controls and the blanking depth is recomputed.
void FinishSettingsOk(const SettingsTarget& target);

// A dialog title with the read-back status and the 200 ms poll that drives it. Tests turn the
// timer off and tick by hand.
class ReadBackTitle : public QObject {
    Q_OBJECT
public:
    ReadBackTitle(QDialog& dialog, std::uint32_t mask);
    // Remembers the dialog's title as the base (once), shows " - Querying" and starts the poll.
    void Start();
    void Stop() { m_timer.stop(); }
    // One poll with the device's reply flags; emits synced() when they came.
    void Tick(std::uint32_t replyFlags);
    // Tests tick by hand: with the timers off no read-back polls by itself (process-wide).
    static void SetTimersEnabled(bool enabled);
    const ReplySync& Sync() const { return m_sync; }
    QTimer& Timer() { return m_timer; }

signals:
    void tick();    // the timer fired: the dialog polls its device
    void synced();

private:
    QDialog& m_dialog;
    ReplySync m_sync;
    QTimer m_timer;
    QString m_base;
    bool m_haveBase = false;
};

// A skinned push button with the 82 x 30 strip.
CTraButton* MakeSkinButton(const QString& text, QWidget* parent, QRect geometry);
// The skinned close button of the top right corner.
CTraButton* MakeCloseButton(QWidget* parent);
// A label in the skin's font.
QLabel* MakeSkinLabel(const QString& text, QWidget* parent, QRect geometry);
// The text for the current language.
QString Tr(const char* english, const char* chinese);
bool EnglishUi();

} // namespace sounder
