#pragma once
// CBoatShapeDesignDlg: the modal editor of the vessel shape. The user draws outline segments and
// places anchor and offset points on the drawing frame with five tools (select and drag, segment,
// anchor, offset, pan), helped by a grid snap and an endpoint snap, or types them into the three
// list pages under it; drawing and lists stay in step. OK writes the shape file.
//
// The caller sets m_strShapeFile and fills m_Shape before running it; afterwards it takes m_Shape
// over only when the dialog ended with OK and m_bAccepted is set, which happens only after the
// shape was written to m_strShapeFile (a failed write keeps the dialog open, so the program never
// holds a shape its file does not). User-interface thread only; the pages' WM_BOATLIST_ITEM
// arrives synchronously inside their own handling.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "devices/boat_design_geometry.h"
#include "devices/ui/boat_design_canvas.h"
#include "devices/ui/boat_list_pages.h"
#include "platform/messages.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class CTabSheet;

namespace devices::ui {

enum BoatTool { kToolSelect = 0, kToolSegment = 1, kToolAnchor = 2, kToolOffset = 3, kToolPan = 4 };

class CBoatShapeDesignDlg : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    explicit CBoatShapeDesignDlg(QWidget* parent = nullptr);
    ~CBoatShapeDesignDlg() override;

    int m_bAccepted = 0;
    std::filesystem::path m_strShapeFile;
    CBoatShape m_Shape;
    int m_bModified = 0;

    // The questions and file choices the dialog asks; tests answer them.
    struct Prompts {
        std::function<void(const QString& text)> inform;
        std::function<bool(const QString& text, const QString& caption)> askOkCancel;
        std::function<QString(const QString& title)> openFile;
        std::function<QString(const QString& title)> saveFile;
        std::function<void(QDialog& help)> runHelp;
    };
    Prompts m_prompts;
    // Where the open and save-as choices start (the project folder).
    std::filesystem::path m_strStartFolder;

    // Commands.
    void SelectTool(int tool);
    void ZoomIn();
    void ZoomOut();
    void OnFit();
    void OnOpen();
    void OnSaveAs();
    void OnClear();
    void OnAddRow();
    void OnDeleteRow();
    void OnHelp();
    void OnOK();
    void RebuildModelFromLists();
    void DeleteCurrentItem();

    // The drawing frame's mouse handling, in frame pixels.
    void OnLButtonDown(PixelPoint point);
    void OnMouseMove(PixelPoint point);
    void OnLButtonUp(PixelPoint point);
    void OnRButtonDown();

    int Tool() const { return m_nTool; }
    const BoatCanvasView& View() const { return m_view; }
    BoatSnaps Snaps() const { return m_snaps; }
    CBoatDesignCanvas* Canvas() const { return m_pCanvas; }
    CBoatShapeListPage* Page(int index) const { return m_pages[index].get(); }
    CTabSheet* Tabs() const { return m_pTab; }
    QLabel* CursorText(int axis) const { return m_pCursorText[axis]; }

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void BuildControls();
    QLayout* BuildToolColumn();
    QLayout* BuildBottomRow();
    void OnBoatListItem(const BoatShapeItem& item, platform::LPARAM action);
    bool HandleKey(int key, const QString& text);
    void FillListsFromModel();
    // The page that lists items of a kind (segment kinds on the outline page), shown if hidden.
    CBoatShapeListPage* ShowPageOf(int kind);
    CBoatShapeListPage* PageOf(int kind) const;
    void SelectHit(const BoatShapeItem& hit);
    void AddDrawnSegment(PixelPoint point);
    void AddDrawnPoint(PixelPoint point);
    void FinishSelectDrag(PixelPoint point);
    void FinishPan();
    void SetCursorFor(PixelPoint point);
    void Repaint();

    BoatCanvasView m_view;
    BoatCanvasOverlay m_overlay;
    BoatSnaps m_snaps;
    int m_nTool = kToolSelect;
    bool m_bSegmentInProgress = false;
    PixelPoint m_segmentStartPixel;
    double m_segmentStartX = 0.0, m_segmentStartY = 0.0;
    bool m_bButtonDown = false;
    PixelPoint m_downPoint;
    PixelPoint m_lastDrag{-1, -1};
    PixelPoint m_panStart{-1, -1};
    PixelPoint m_panLast{-1, -1};
    bool m_bInitialised = false;

    CBoatDesignCanvas* m_pCanvas = nullptr;
    CTabSheet* m_pTab = nullptr;
    // The tab sheet shows the pages but leaves them to their owner.
    std::unique_ptr<CBoatShapeListPage> m_pages[3];
    QAbstractButton* m_toolButtons[5] = {};
    QLabel* m_pCursorText[2] = {};
    QCheckBox* m_pGridSnap = nullptr;
    QCheckBox* m_pEndpointSnap = nullptr;
};

} // namespace devices::ui
