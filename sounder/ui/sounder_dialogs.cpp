/*
 * Helpers that the settings dialogs share: they report a change to the main window, run the
 * read-back status in a dialog's title and make skinned widgets. The read-back works by signals in
 * both directions: the timer raises tick(), the dialog answers by calling Tick() with its device's
 * reply flags, and synced() goes out once the reply is in. Start() has to come first, since Tick()
 * returns at once while the sync is not running.
 */
#include "sounder/ui/sounder_dialogs.h"

#include <QLabel>

#include "sounder/fathomix_doc.h"
#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/skin_dialog.h"

namespace sounder {

void PostBlankingChanged(const SettingsTarget& target)
{
    if (target.frame != platform::HWND())
        platform::postMessage(target.frame, WM_BLANKING_DEPTH, 0, 0);
}

void FinishSettingsOk(const SettingsTarget& target)
{
    if (!target.doc || target.doc->GetRunState() != kRecording)
        return;
    target.doc->Echo().StopParamLog();
    target.doc->Echo().StartParamLog();
    if (target.doc->m_displayParameter && target.view)
        target.view->AddSettingsRecord();
    if (target.frame != platform::HWND())
        platform::postMessage(target.frame, WM_COMMAND, kRefreshParamsCommand, 0);
    PostBlankingChanged(target);
}

namespace {
bool& timersEnabled()
{
    static bool enabled = true;
    return enabled;
}
} // namespace

void ReadBackTitle::SetTimersEnabled(bool enabled) { timersEnabled() = enabled; }

ReadBackTitle::ReadBackTitle(QDialog& dialog, std::uint32_t mask) : QObject(&dialog), m_dialog(dialog), m_sync(mask)
{
    m_timer.setInterval(ReplySync::kPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &ReadBackTitle::tick);
}

void ReadBackTitle::Start()
{
    // Start() may run again while the title still carries a suffix; taking the title as the base
    // then would make the suffix part of it.
    if (!m_haveBase) {
        m_base = m_dialog.windowTitle();
        m_haveBase = true;
    }
    m_sync.Start();
    m_dialog.setWindowTitle(m_base + QString::fromStdString(m_sync.Suffix()));
    m_dialog.update();
    if (timersEnabled())
        m_timer.start();
}

void ReadBackTitle::Tick(std::uint32_t replyFlags)
{
    if (!m_sync.running())
        return;
    const ReplySync::State state = m_sync.Tick(replyFlags);
    // The timer stops before synced() is emitted, so a slot that calls Start() again keeps its new
    // poll.
    if (state != ReplySync::kQuerying)
        m_timer.stop();
    m_dialog.setWindowTitle(m_base + QString::fromStdString(m_sync.Suffix()));
    m_dialog.update();
    if (state == ReplySync::kSynced)
        emit synced();
}

CTraButton* MakeSkinButton(const QString& text, QWidget* parent, QRect geometry)
{
    auto* b = new CTraButton(text, parent);
    b->LoadImages(strips::Button, 82, 0);
    b->setGeometry(geometry);
    return b;
}

CTraButton* MakeCloseButton(QWidget* parent)
{
    auto* b = new CTraButton(parent);
    b->SetStretch(false);
    b->LoadImages(strips::Close, 27, 0);
    b->setFocusPolicy(Qt::NoFocus);
    // Placed from the parent's present width, so the dialog must have its size first: a width of
    // 480 gives x = 451, two pixels short of the right edge.
    b->setGeometry(parent->width() - 29, 2, 27, 27);
    return b;
}

QLabel* MakeSkinLabel(const QString& text, QWidget* parent, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setFont(SkinLabelFont());
    l->setGeometry(geometry);
    return l;
}

bool EnglishUi() { return !ChineseStrings(); }

QString Tr(const char* english, const char* chinese)
{
    return QString::fromUtf8(ChineseStrings() ? chinese : english);
}

} // namespace sounder
