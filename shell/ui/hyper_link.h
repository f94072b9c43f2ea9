#pragma once
// A static text that behaves as a link: coloured, optionally underlined, with the target as its
// tooltip; a click opens the target.
#include <QLabel>

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit CHyperLink(const QString& text = QString(), QWidget* parent = nullptr);

    // An empty target opens the window text.
    void SetTarget(const QString& target);
    QString Target() const { return m_strTarget.isEmpty() ? text() : m_strTarget; }
    void SetOpened(bool opened);
    void SetUnderlined(bool underlined);
    bool IsOpened() const { return m_bOpened; }

    // Opens the target; on failure a warning box says why and the link stays unopened.
    bool OpenTarget();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLook();

    QColor m_clrNormal{0, 0, 192};
    QColor m_clrOpened{0, 0, 192};
    bool m_bOpened = false;
    bool m_bUnderlined = true;
    QString m_strTarget;
};
