/*
 * Runs the terminal in both directions: received bytes pass from the tap through m_arrived and
 * m_buffer into the text field, and typed text goes straight to the port. Showing the widget
 * attaches the tap, while hiding or destroying it detaches it. The tap and the user-interface
 * thread share only m_arrived and m_takePending, both under m_arrivedMutex; the buffer, the
 * widgets and m_tapping are touched on the user-interface thread alone.
 */
#include "sounder/ui/terminal_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "sounder/ui/sounder_dialogs.h"

namespace sounder {

CPortwireVew::CPortwireVew(CSerialCom& port, QWidget* parent) : QWidget(parent), m_port(port)
{
    auto* grid = new QGridLayout(this);
    m_received = new QPlainTextEdit(this);
    m_received->setReadOnly(true);
    m_received->setObjectName(QStringLiteral("received"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_received->setFont(mono);
    grid->addWidget(m_received, 0, 0, 1, 4);
    m_send = new QLineEdit(this);
    grid->addWidget(m_send, 1, 0);
    auto* send = new QPushButton(Tr("Send", "发送"), this);
    auto* clear = new QPushButton(Tr("&Clear", "清除(&C)"), this);
    m_pause = new QCheckBox(Tr("&Pause", "暂停(&P)"), this);
    grid->addWidget(send, 1, 1);
    grid->addWidget(clear, 1, 2);
    grid->addWidget(m_pause, 1, 3);
    connect(send, &QPushButton::clicked, this, &CPortwireVew::OnSend);
    connect(clear, &QPushButton::clicked, this, &CPortwireVew::OnClear);
    connect(m_pause, &QCheckBox::toggled, this, &CPortwireVew::SetPaused);
    // The filter sits on every child as well as the view, because a focused child gets its key
    // presses first and would otherwise handle the space itself.
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_received, m_send, send, clear, m_pause})
        w->installEventFilter(this);
}

// The port outlives the view and holds a pointer to m_tap, so the tap is taken off before that
// member is destroyed.
CPortwireVew::~CPortwireVew() { m_port.SetTap(nullptr); }

void CPortwireVew::showEvent(QShowEvent* e)
{
    m_port.SetTap(&m_tap);
    m_tapping = true;
    QWidget::showEvent(e);
}

void CPortwireVew::hideEvent(QHideEvent* e)
{
    // A hidden terminal collects nothing; the sounder device keeps its line all the time.
    m_port.SetTap(nullptr);
    // A takeArrived queued before the hide can still run afterwards; this flag makes it drop its
    // bytes.
    m_tapping = false;
    QWidget::hideEvent(e);
}

void CPortwireVew::Tap::OnRawData(const char* data, std::size_t count)
{
    std::lock_guard lock(m_view.m_arrivedMutex);
    m_view.m_arrived.append(data, count);
    // One queued call serves all bytes that arrive before it runs: three reads of 10 bytes post
    // one call, which takes 30.
    if (!m_view.m_takePending) {
        m_view.m_takePending = true;
        QMetaObject::invokeMethod(&m_view, [view = &m_view] { view->takeArrived(); }, Qt::QueuedConnection);
    }
}

void CPortwireVew::takeArrived()
{
    std::string bytes;
    {
        std::lock_guard lock(m_arrivedMutex);
        // The swap and the flag reset share one lock. Otherwise bytes could arrive in between,
        // find the flag still set and wait without a call to fetch them.
        bytes.swap(m_arrived);
        m_takePending = false;
    }
    if (!m_tapping || !m_buffer.Append(bytes))
        return;
    // Keep the reader's scroll position while the text is replaced.
    const int scroll = m_received->verticalScrollBar()->value();
    m_received->setUpdatesEnabled(false);
    m_received->setPlainText(QString::fromUtf8(m_buffer.Text()));
    m_received->verticalScrollBar()->setValue(scroll);
    m_received->setUpdatesEnabled(true);
}

void CPortwireVew::OnSend()
{
    const std::string text = m_send->text().toStdString();
    if (!text.empty())
        m_port.Write(text.data(), text.size());
}

void CPortwireVew::OnClear()
{
    // takeArrived rewrites the field from the whole buffer, so clearing the field alone would
    // bring the old text back with the next bytes.
    m_buffer.Clear();
    m_received->clear();
}

void CPortwireVew::SetPaused(bool paused)
{
    m_buffer.SetPaused(paused);
    // The box's toggled signal leads back here. The comparison ends that loop after one round and
    // lets calls from code move the tick too.
    if (m_pause->isChecked() != paused)
        m_pause->setChecked(paused);
}

QString CPortwireVew::ReceivedText() const { return m_received->toPlainText(); }

bool CPortwireVew::eventFilter(QObject* watched, QEvent* event)
{
    // The space key anywhere in the view types a blank into the send field (as one undoable edit).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        m_send->insert(QStringLiteral(" "));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sounder
