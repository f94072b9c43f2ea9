#pragma once
// CRec2Org: the REC to ORG conversion dialog, with a single-file page (a REC file and its ORG file,
// by default beside it with the same name) and a batch page (several REC files, each to the ORG
// file of the same name). "转换" converts through the given conversion and reports; the dialog
// stays open until "关闭".
#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

#include "acquisition/rec_to_org.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace acquisition::ui {

class CRec2Org : public QDialog {
    Q_OBJECT
public:
    using Pairs = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;
    using Convert = std::function<std::vector<RecFileOutcome>(const Pairs&, const CRecToOrgConverter::ConfirmReplace&)>;

    explicit CRec2Org(Convert convert, QWidget* parent = nullptr);

    // Message boxes with the caption "提示"; tests replace them.
    std::function<void(const QString&)> m_inform;
    std::function<bool(const QString&)> m_ask;
    // File choices; tests replace them.
    std::function<QString()> m_chooseRec;
    std::function<QString()> m_chooseOrg;
    std::function<QStringList()> m_chooseBatch;

    void OnSameNameCheck();
    void OnBrowseRec();
    void OnBrowseOrg();
    void OnSelectBatchFiles();
    void ConvertRecToOrg();

    QTabWidget* m_tabMode = nullptr;
    QLineEdit* m_editRec = nullptr;
    QLineEdit* m_editOrg = nullptr;
    QCheckBox* m_checkSameName = nullptr;
    QPlainTextEdit* m_batchList = nullptr;
    std::vector<std::filesystem::path> m_arrBatchFiles;

private:
    QWidget* singlePage();
    QWidget* batchPage();
    void deriveOrgName();
    void report(const std::vector<RecFileOutcome>& outcomes);

    Convert m_convert;
    QPushButton* m_browseOrg = nullptr;
};

} // namespace acquisition::ui
