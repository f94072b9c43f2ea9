#pragma once
// The base-station information dialog ("基准站信息") and its reference-point entry ("参考点坐标").
// While open the information dialog is a fix listener of the frame and recomputes its texts from
// every fix (acquisition/base_info.h); closing it ends the subscription. User-interface thread only.
#include "acquisition/base_info.h"
#include "devices/fix_feed.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace acquisition::ui {

// A point of the plane-coordinate library: name, north, east, height.
struct PickedPoint {
    QString name;
    double x = 0, y = 0, h = 0;
};

// What the dialogs need of the program around them; the frame provides it, tests make their own.
struct BaseInfoHost {
    devices::FixFeed* fixes = nullptr; // the frame's fix listeners
    std::function<const ConvertPar&()> convertPar;
    std::function<const project::AdjustPoint&()> knownBase; // the calibration base point
    std::function<std::optional<PickedPoint>(QWidget* parent)> pickPoint;
    std::function<int(QDialog&)> runDialog = [](QDialog& d) { return d.exec(); };
};

class CDialogBaseInputRef : public QDialog {
    Q_OBJECT
public:
    explicit CDialogBaseInputRef(BaseInfoHost& host, QWidget* parent = nullptr);
    void OnInitDialog();
    void OnPick();

    QString m_strName;
    double m_dNorth = 0, m_dEast = 0, m_dHeight = 0;

    QLineEdit* northEdit() const { return m_edits[1]; }
    QLineEdit* eastEdit() const { return m_edits[2]; }

protected:
    void accept() override; // the three numbers must be numbers

private:
    BaseInfoHost& m_host;
    QLineEdit* m_edits[4]; // name, north, east, height
};

class CDialogBaseInfo : public QDialog {
    Q_OBJECT
public:
    explicit CDialogBaseInfo(BaseInfoHost& host, QWidget* parent = nullptr);
    ~CDialogBaseInfo() override;

    // A new fix: the texts are computed from it again.
    void OnNewFix(const OutGpsData& fix);
    void OnReferenceClicked();
    bool Subscribed() const { return m_fixSubscription.active(); }

    const BaseInfoTexts& Texts() const { return m_texts; }
    const BaseReference& Reference() const { return m_reference; }
    QCheckBox* referenceCheck() const { return m_check; }

public slots:
    void reject() override; // "退出": the subscription ends with the dialog

private:
    void showTexts();
    BaseInfoHost& m_host;
    devices::FixSubscription m_fixSubscription;
    BaseInfoTexts m_texts;
    BaseReference m_reference;
    QCheckBox* m_check;
    QLabel* m_values[16];
};

} // namespace acquisition::ui
