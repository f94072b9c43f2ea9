#pragma once
// The three list pages under the vessel shape drawing (outline segments, anchors, offset points)
// and the design help dialog.
//
// A page shows one list of the model as a table edited in place and tells its owner (the design
// dialog) of every edited, deleted or selected row with WM_BOATLIST_ITEM, sent synchronously:
// wParam points to a BoatShapeItem that lives only for the call, lParam is one of BoatListAction.
// The owner in turn adds and rewrites rows when the user draws. Names are refused when they hold
// a blank, because the shape file would give them back cut at it. User-interface thread only.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "devices/boat_shape.h"
#include "platform/messages.h"

class CListCtrlBoatEx;

namespace devices::ui {

enum BoatListAction : platform::LPARAM {
    kBoatRowEdited = 0,
    kBoatRowDeleted = 1,
    kBoatRowSelected = 2,
};

// What tells the three pages apart.
struct BoatListPageSpec {
    int kind = 1;                   // item kind reported: 1 segment, 2 anchor, 3 offset
    const char* prefix = "";        // of new point names; empty on the outline page
    const char* const* titles = nullptr;
    const int* widths = nullptr;
    int columns = 0;
};

class CBoatShapeListPage : public QWidget, public platform::MessageReceiver {
    Q_OBJECT
public:
    CBoatShapeListPage(const BoatListPageSpec& spec, QWidget* parent = nullptr);
    ~CBoatShapeListPage() override;

    void SetOwner(platform::HWND owner) { m_hOwner = owner; }
    int Kind() const { return m_spec.kind; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    int RowCount() const;

    // Appends a row with the item's texts, selects it (which is reported) and scrolls to it.
    void AddRow(const BoatShapeItem& item);
    // Rewrites a row below the row count, selects it and scrolls to it; otherwise nothing.
    void UpdateRow(int row, const BoatShapeItem& item);
    // Reports the row as deleted, then removes it; false for a row that does not exist.
    bool DeleteRow(int row);
    // Selects and focuses an existing row, makes it current and reports it as selected.
    void SelectRow(int row);
    // The prefix and one more than the largest number in a name holding it (anchor and offset pages).
    std::string NewPointName() const;
    // The row read back: numbers by the C conversion, the name as typed.
    BoatShapeItem RowItem(int row) const;
    // A new last row of zeros (and a new name) whose first cell is opened for typing; the model gets
    // it when the edit is reported.
    void AddBlankRow();
    void DeleteAllRows();

    CListCtrlBoatEx* List() const { return m_pList; }
    // Shows why a typed name was refused; a message box unless a test answers it.
    std::function<void(const QString&)> m_inform;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Report(int row, BoatListAction action);
    void SetRowTexts(int row, const BoatShapeItem& item);
    int FirstSelectedRow() const;
    void OnListPressed();

    BoatListPageSpec m_spec;
    platform::HWND m_hOwner{};
    int m_nCurrentRow = -1;
    CListCtrlBoatEx* m_pList = nullptr;
    Qt::MouseButton m_lastPressButton = Qt::NoButton; // of the press the list is handling
};

// The outline page: start and end X and Y of each segment.
class CBoatShapeDesignShapeDlg : public CBoatShapeListPage {
    Q_OBJECT
public:
    explicit CBoatShapeDesignShapeDlg(QWidget* parent = nullptr);
};

// The anchor page: name, X, Y; new names 锚点1, 锚点2, ...
class CBoatShapeDesignAnchorDlg : public CBoatShapeListPage {
    Q_OBJECT
public:
    explicit CBoatShapeDesignAnchorDlg(QWidget* parent = nullptr);
};

// The offset page: name, X, Y, H; new names 偏移1, 偏移2, ...
class CBoatShapeDesignOffsetDlg : public CBoatShapeListPage {
    Q_OBJECT
public:
    explicit CBoatShapeDesignOffsetDlg(QWidget* parent = nullptr);
};

// The design dialog's help text.
class CBoatShapeDesignHelpDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBoatShapeDesignHelpDlg(QWidget* parent = nullptr);
};

} // namespace devices::ui
