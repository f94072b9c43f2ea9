#pragma once
// Skinned property sheet, its owner-drawn tab strip, and a slider that shows the skin behind it.
//
// The sheet has no system caption: it paints the skin itself, is dragged by its own background, and
// carries skinned Ok / Cancel buttons and a close button. It sets its own palette (highlight and
// edge colours of the skin); the desktop's colours are left alone.
#include "sounder/ui/skin_dialog.h"
#include <QImage>
#include <functional>
#include <QSlider>
#include <QTabBar>

class QStackedWidget;

namespace sounder {

class CTraButton;

class CMyTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CMyTabCtrl(QWidget* parent = nullptr);
    static constexpr int kMinTabWidth = 58;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent*) override;
};

class CMyProperSheet : public CSkinDialog {
    Q_OBJECT
public:
    // The page with index `firstPage` is shown when the sheet opens.
    CMyProperSheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

    // Adds a page under a tab with `caption`; the sheet takes ownership of the widget.
    int AddPage(QWidget* page, const QString& caption);
    int PageCount() const;
    QWidget* Page(int index) const;
    int ActiveIndex() const;
    void SetActivePage(int index);

    // Runs the sheet modally: QDialog::Accepted after Ok (applied() has then been emitted),
    // Rejected after Cancel, the close button or Esc.
    int DoModal();
    // Ok asks this first; false keeps the sheet open (the check has told the user why).
    void SetAcceptCheck(std::function<bool()> check) { m_acceptCheck = std::move(check); }

    CMyTabCtrl* TabCtrl() const { return m_tabs; }
    CTraButton* OkButton() const { return m_ok; }
    CTraButton* CancelButton() const { return m_cancel; }
    CTraButton* CloseButton() const { return m_close; }

    // The skin's highlight, highlight text, dark edge and light edge colours.
    static QPalette SkinPalette(const QPalette& base);

signals:
    // Ok was pressed: the pages should take their values now.
    void applied();

protected:
    void showEvent(QShowEvent*) override;

private:
    void layoutSheet();

    CTraButton* m_close;
    CTraButton* m_ok;
    CTraButton* m_cancel;
    CMyTabCtrl* m_tabs;
    QStackedWidget* m_pages;
    int m_firstPage;
    std::function<bool()> m_acceptCheck;
};

// A slider drawn over a snapshot of its parent's background, taken at its first painting and kept
// (a slider moved later still shows what was behind it then).
class CMySliderCtrl : public QSlider {
    Q_OBJECT
public:
    explicit CMySliderCtrl(QWidget* parent = nullptr);
    bool HasSnapshot() const { return !m_snapshot.isNull(); }
    const QImage& Snapshot() const { return m_snapshot; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void takeSnapshot();
    QImage m_snapshot;
};

} // namespace sounder
