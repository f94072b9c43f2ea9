#pragma once
// The About box: the program's picture, the maker's web and mail links and the version. A click on
// the box closes it.
#include <QDialog>

class CHyperLink;
class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    CHyperLink* WebLink() const { return m_webLink; }
    CHyperLink* MailLink() const { return m_mailLink; }
    QLabel* VersionText() const { return m_version; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CHyperLink* m_webLink;
    CHyperLink* m_mailLink;
    QLabel* m_version;
};
