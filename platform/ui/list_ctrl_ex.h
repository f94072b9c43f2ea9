#pragma once
// Report lists whose cells are edited in place. A click on a cell, or the arrow and Tab keys, put a
// one-line edit box (CListCellEdit) exactly over the cell; when the box loses the focus its text goes
// back into the cell (Escape leaves the cell as it was).
//
//   CListCtrlEx       read-only columns and a settable row height;
//   CListCtrlBoatEx   every column editable; a notify window learns of each finished edit
//                     (WM_BOATLIST_EDITED, lParam the row), sent synchronously.
//
// Columns must be added and removed with InsertColumn/DeleteColumn: keyboard editing only moves over
// the columns counted there. User-interface thread only.
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "platform/messages.h"

// The edit box over one cell. It deletes itself after it has reported the end of the edit.
class CListCellEdit : public QLineEdit {
    Q_OBJECT
public:
    // Keys that move the edit to another cell go to navKey first; true when it took the key.
    using NavKey = std::function<bool(int key)>;
    CListCellEdit(int row, int column, const QString& initialText, NavKey navKey, QWidget* parent);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    bool Cancelled() const { return m_bCancelled; }

signals:
    // The box lost the focus: the text, or cancelled when Escape ended the edit.
    void EditEnded(int row, int column, const QString& text, bool cancelled);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void widenToText();

    int m_nRow;
    int m_nColumn;
    QString m_strInitial;
    bool m_bCancelled = false;
    bool m_bEnded = false;
    NavKey m_navKey;
};

// What both lists share: columns, the cell under the mouse, the cell box and the key moves.
class CEditableListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CEditableListCtrl(QWidget* parent = nullptr);
    ~CEditableListCtrl() override;

    // Inserts a column (heading, alignment, width in pixels); returns its index, -1 on failure.
    int InsertColumn(int column, const QString& heading, Qt::Alignment format = Qt::AlignLeft, int width = 80);
    bool DeleteColumn(int column);
    int ColumnCount() const { return m_nColumns; }

    // Rows: appended or inserted with the first column's text; returns the row, -1 on failure.
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;

    // Starts editing a cell; the edit box, or null when the cell cannot be edited.
    CListCellEdit* EditSubItem(int row, int column);
    // The cell box of the running edit, if any.
    CListCellEdit* CurrentEdit() const { return m_pEdit; }
    // The cell under a point of the viewport; false when none.
    bool CellAt(const QPoint& point, int& row, int& column) const;

    int EditRow() const { return m_nEditRow; }
    int EditCol() const { return m_nEditCol; }

protected:
    virtual bool CanEditColumn(int column) const { return column >= 0 && column < m_nColumns; }
    // The column Tab/Right (forward) or Left moves to from the current one; -1 for no move.
    virtual int StepColumn(int from, bool forward) const = 0;
    // A finished edit that delivered a text.
    virtual void OnCellEdited(int row, int column, const QString& text);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool HandleNavKey(int key);
    QRect CellRect(int row, int column);

    int m_nColumns = 0;
    int m_nEditRow = 0;
    int m_nEditCol = 0;
    CListCellEdit* m_pEdit = nullptr;
};

class CListCtrlEx : public CEditableListCtrl {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Makes every row this many pixels high; a negative height does nothing.
    void SetRowHeight(int height);
    void SetColumnEditable(int column, bool editable);
    bool IsColumnEditable(int column) const;

protected:
    bool CanEditColumn(int column) const override;
    int StepColumn(int from, bool forward) const override;

private:
    std::vector<int> m_arrReadOnlyCols;
    int m_nRowHeight = -1;
};

class CListCtrlBoatEx : public CEditableListCtrl {
    Q_OBJECT
public:
    explicit CListCtrlBoatEx(QWidget* parent = nullptr);

    void SetNotifyWindow(platform::HWND window) { m_hNotifyWnd = window; }
    // A check of each finished edit; when it refuses the text the cell keeps its old text and
    // nothing is sent. The check tells the user why.
    using CellCheck = std::function<bool(int row, int column, const QString& text)>;
    void SetCellCheck(CellCheck check) { m_cellCheck = std::move(check); }

protected:
    int StepColumn(int from, bool forward) const override;
    void OnCellEdited(int row, int column, const QString& text) override;

private:
    platform::HWND m_hNotifyWnd{};
    CellCheck m_cellCheck;
};
