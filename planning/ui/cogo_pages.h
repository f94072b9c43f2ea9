#pragma once
// The pages of the COGO calculator: each a modal dialog with the tabs "输入", "结果" and "图形" (its
// input dialog, the result view and the graph view), and the space-distance dialog, which has no
// tabs. A page learns of a finished computation through WM_COGO_RESULT (3001), sent by its input
// dialog on the user-interface thread; everything here runs on that thread.
#include <QDialog>
#include <memory>

#include "planning/ui/cogo_views.h"
#include "platform/messages.h"

class CTabSheet;
class QRadioButton;

namespace planning::ui {

enum CogoTab { kTabInput = 0, kTabResult = 1, kTabGraph = 2 };

class CCogoPage : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    // The page owns the input dialog; `withSave` shows the library save.
    CCogoPage(const QString& caption, const CogoContext& context, bool withSave, QWidget* parent);
    ~CCogoPage() override;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    CCogoInput* Input() const { return m_input; }
    CCogoShowResult* Result() const { return m_result; }
    CCogoShowGraph* Graph() const { return m_graph; }
    CTabSheet* Tabs() const { return m_tab; }

protected:
    // Called once by each page's constructor with its input dialog.
    void SetInput(CCogoInput* input);
    // The page's own copy, which its views and input dialog refer to.
    const CogoContext& Context() const { return m_context; }

private:
    void OnCogoResult(int tab);
    void OnTabChanged(int tab);
    void RebuildReport();

    CogoContext m_context;
    CTabSheet* m_tab;
    CCogoInput* m_input = nullptr;
    CCogoShowResult* m_result;
    CCogoShowGraph* m_graph;
};

class CCogoCoordxy : public CCogoPage {
public:
    CCogoCoordxy(const CogoContext& context, QWidget* parent = nullptr);
};
class CCogoAngAndDis : public CCogoPage {
public:
    CCogoAngAndDis(const CogoContext& context, QWidget* parent = nullptr);
};
class CCogoSideAngDis : public CCogoPage {
public:
    CCogoSideAngDis(const CogoContext& context, QWidget* parent = nullptr);
};
class CCogoSidePoint : public CCogoPage {
public:
    CCogoSidePoint(const CogoContext& context, QWidget* parent = nullptr);
};
class CCogoJiaoHui : public CCogoPage {
public:
    CCogoJiaoHui(const CogoContext& context, QWidget* parent = nullptr);
};
class CCogoEdge : public CCogoPage {
public:
    CCogoEdge(const CogoContext& context, QWidget* parent = nullptr);
};

// The chord between two geodetic points; the result is the one number in "基线长(米):".
class CCogoSkyDistance : public QDialog {
    Q_OBJECT
public:
    CCogoSkyDistance(const CogoContext& context, QWidget* parent = nullptr);

    GeodeticPick m_start, m_end;
    double m_dBaseline = 0.0;

    void OnCompute();
    void OnPick(bool start);

    struct Fields {
        QLineEdit *name, *lat, *lon, *h;
    } m_fields[2]; // start, end
    QLineEdit* m_editBaseline;
    QPushButton* m_btnCompute;

private:
    bool ReadControls();
    void ShowControls();
    CogoContext m_context;
};

} // namespace planning::ui
