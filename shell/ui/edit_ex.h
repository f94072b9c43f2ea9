#pragma once
// An edit box with its own text and background colours, an optional context menu and an optional
// character filter.
#include <QLineEdit>
#include <functional>

class QMenu;

class CEditEx : public QLineEdit {
    Q_OBJECT
public:
    using CharFilter = std::function<bool(QChar)>; // true: the character is taken

    explicit CEditEx(QWidget* parent = nullptr);

    // Stores the colour and repaints; returns the previous one.
    QColor SetTextColor(const QColor& colour);
    void SetBkColor(const QColor& colour);
    // The menu shown on a right click instead of the edit box's own; null for the own one.
    void SetContextMenu(QMenu* menu) { m_menu = menu; }
    void SetCharFilter(CharFilter filter) { m_pCharFilter = std::move(filter); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColours();

    QColor m_clrBack;
    QColor m_clrText;
    QMenu* m_menu = nullptr;
    CharFilter m_pCharFilter;
};
