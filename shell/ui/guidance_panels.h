#pragma once
// The helmsman's two guidance pages of the information bar. They compute nothing: acquisition fills
// the frame's records and sends them (WM_NAV_INFO with a shell::LineLockInfo, WM_LAYOUT_INFO with a
// shell::StakeoutInfo, wParam the record's address, valid only during the send); a page copies the
// record and repaints later. User-interface thread only; painting draws the whole page into one
// image first, so the pages repaint at every fix without flicker.
//
//   CToolBarLayoutDlg  the line-navigation table, or the stake-out table after a WM_LAYOUT_INFO;
//   CToolBarNavDlg     the off-track distance as a marker on a graduated scale (two scales when the
//                      project uses the second receiver).
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/messages.h"
#include "shell/guidance_info.h"

// Enter on a guidance page does nothing (it must not close or trigger anything in the bar).
class CGuidancePage : public QWidget, public platform::MessageReceiver {
    Q_OBJECT
public:
    explicit CGuidancePage(QWidget* parent = nullptr);
    // Draws the page as it stands into a painter of the given size.
    virtual void Render(QPainter& painter, const QSize& size) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A text of a guidance table in its cell, at the font it is drawn with (a value, else a caption).
struct GuidanceCell {
    QRect rect;
    QString text;
    QFont font;
    bool value = false;
};

class CToolBarLayoutDlg : public CGuidancePage {
    Q_OBJECT
public:
    enum ShowMode { LineTable = 0, StakeoutTable = 1 };
    explicit CToolBarLayoutDlg(QWidget* parent = nullptr);

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void Render(QPainter& painter, const QSize& size) const override;
    int ShowModeNow() const { return m_nShowMode; }
    const shell::StakeoutInfo& StakeoutShown() const { return m_LayoutInfo; }
    const shell::LineLockInfo& LineShown() const { return m_NavInfo; }
    // The texts of the table shown, laid out for a page of the given size.
    std::vector<GuidanceCell> Cells(const QSize& size) const;

private:
    void lineCells(const QSize& size, std::vector<GuidanceCell>& cells) const;
    void stakeoutCells(const QSize& size, std::vector<GuidanceCell>& cells) const;

    int m_nShowMode = LineTable;
    shell::StakeoutInfo m_LayoutInfo;
    shell::LineLockInfo m_NavInfo;
};

class CToolBarNavDlg : public CGuidancePage {
    Q_OBJECT
public:
    // secondReceiverUsed: whether the open project uses the second receiver, asked at each paint.
    explicit CToolBarNavDlg(std::function<bool()> secondReceiverUsed, QWidget* parent = nullptr);

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void Render(QPainter& painter, const QSize& size) const override;
    double Scale() const { return m_dScale; }
    // The text at the marker of a receiver (0 the first, 1 the second).
    QString MarkerText(int index) const;
    // The scale's ends on the page of the given size (one receiver: the single scale).
    static void ScaleEnds(const QSize& size, bool twoReceivers, int index, int& x0, int& x1, int& y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawScale(QPainter& painter, int x0, int x1, int y, int bottom) const;
    void DrawMarker(QPainter& painter, double d, int x0, int x1, int y) const;

    std::function<bool()> m_secondReceiverUsed;
    double m_dScale = 10.0;
    shell::LineLockInfo m_NavInfo;
};
