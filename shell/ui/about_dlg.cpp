/*
 * Builds a frameless window that stacks the splash picture, two link labels and the version line,
 * with the fixed texts taken from the string table. The version is read from the main frame once,
 * in the constructor, so a later change there does not reach an open box. A left press ends the
 * dialog as accepted; other buttons keep the default handling.
 */
#include "shell/ui/about_dlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "shell/string_table.h"
#include "shell/ui/hyper_link.h"
#include "shell/ui/images.h"
#include "shell/ui/main_frame.h"

namespace {
// The length is passed along because a string_view need not end in a null character.
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    using namespace kestrova::strings;
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(shell::ui::SplashPicture());
    layout->addWidget(picture);

    const QString web = fromUtf8(k63922);
    const QString mail = fromUtf8(k63923);
    m_webLink = new CHyperLink(fromUtf8(k61210) + QLatin1Char(':') + web, this);
    m_webLink->SetTarget(web);
    m_mailLink = new CHyperLink(fromUtf8(k61211) + QLatin1Char(':') + mail, this);
    m_mailLink->SetTarget(QStringLiteral("mailto:") + mail);
    m_mailLink->SetUnderlined(false);
    // Without a main frame the version line shows its label and no number.
    const std::string version = g_pMainFrame ? g_pMainFrame->m_szSoftVersion : std::string();
    m_version = new QLabel(fromUtf8(k61212) + QStringLiteral(": ") + QString::fromStdString(version), this);
    layout->addWidget(m_webLink);
    layout->addWidget(m_mailLink);
    layout->addWidget(m_version);
    setStyleSheet(QStringLiteral("CAboutDlg { border: 1px solid #606060; }"));
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}
