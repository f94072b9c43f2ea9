/*
 * Gathers pairs of REC and ORG paths from one of two pages, passes them to the conversion given to
 * the constructor and reports the outcomes. Questions, messages and file choices go through
 * replaceable functions, so the slots open no box or file dialog themselves. On the single page
 * the check box decides where the ORG name comes from: while checked it follows the REC text,
 * while unchecked the user sets it. The batch page only stores the chosen paths; their ORG names
 * are worked out at conversion.
 */
#include "acquisition/ui/rec2org.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

QString q(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

const QString kRecFilter = QStringLiteral("REC文件(*.rec)");

} // namespace

CRec2Org::CRec2Org(Convert convert, QWidget* parent) : QDialog(parent), m_convert(std::move(convert))
{
    setWindowTitle(QStringLiteral("REC转ORG"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_tabMode = new QTabWidget(this);
    // Added first, so this page has index 0, by which ConvertRecToOrg() tells the two pages apart.
    m_tabMode->addTab(singlePage(), QStringLiteral("单个文件"));
    m_tabMode->addTab(batchPage(), QStringLiteral("批量文件"));

    auto* convertButton = new QPushButton(QStringLiteral("转换"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    convertButton->setDefault(true);
    connect(convertButton, &QPushButton::clicked, this, &CRec2Org::ConvertRecToOrg);
    connect(close, &QPushButton::clicked, this, &CRec2Org::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(convertButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabMode);
    layout->addLayout(buttons);

    // Defaults for the replaceable functions. They capture this and read the controls only when
    // called, so a caller may put others in their place once the dialog is built.
    m_inform = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("提示"), text); };
    m_ask = [this](const QString& text) {
        // Any answer but Yes, closing the box included, counts as no.
        return QMessageBox::question(this, QStringLiteral("提示"), text) == QMessageBox::Yes;
    };
    m_chooseRec = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("打开REC文件"), QString(), kRecFilter); };
    m_chooseOrg = [this] {
        // The save dialog starts at the REC path without its extension: "D:/a/line1.rec" gives
        // "D:/a/line1". A bare name without a slash tells no folder, so the start stays empty.
        QString start;
        const QString rec = m_editRec->text();
        if (rec.endsWith(QStringLiteral(".REC"), Qt::CaseInsensitive) && rec.contains(QLatin1Char('/')))
            start = rec.left(rec.size() - 4);
        return QFileDialog::getSaveFileName(this, QStringLiteral("另存为ORG文件"), start,
                                            QStringLiteral("ORG文件 (*.org)"));
    };
    m_chooseBatch = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("选择多个REC文件..."), QString(), kRecFilter);
    };
    resize(460, 300);
}

// Builds the page without a parent; addTab() takes ownership of it.
QWidget* CRec2Org::singlePage()
{
    auto* page = new QWidget;
    auto* recBox = new QGroupBox(QStringLiteral("REC文件"), page);
    m_editRec = new QLineEdit(recBox);
    auto* browseRec = new QPushButton(QStringLiteral("..."), recBox);
    browseRec->setFixedWidth(32);
    auto* recRow = new QHBoxLayout(recBox);
    recRow->addWidget(m_editRec);
    recRow->addWidget(browseRec);

    auto* orgBox = new QGroupBox(QStringLiteral("ORG文件"), page);
    m_checkSameName = new QCheckBox(QStringLiteral("与REC文件同目录同名称"), orgBox);
    m_checkSameName->setChecked(true);
    m_editOrg = new QLineEdit(orgBox);
    m_browseOrg = new QPushButton(QStringLiteral("..."), orgBox);
    m_browseOrg->setFixedWidth(32);
    auto* orgGrid = new QGridLayout(orgBox);
    orgGrid->addWidget(m_checkSameName, 0, 0, 1, 2);
    orgGrid->addWidget(m_editOrg, 1, 0);
    orgGrid->addWidget(m_browseOrg, 1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(recBox);
    layout->addWidget(orgBox);
    layout->addStretch();

    connect(browseRec, &QPushButton::clicked, this, &CRec2Org::OnBrowseRec);
    connect(m_browseOrg, &QPushButton::clicked, this, &CRec2Org::OnBrowseOrg);
    // clicked comes from the user only. Code that calls setChecked() must call OnSameNameCheck()
    // itself.
    connect(m_checkSameName, &QCheckBox::clicked, this, &CRec2Org::OnSameNameCheck);
    // textChanged covers typed and browsed paths alike, so OnBrowseRec() need only set the text
    // for the ORG name to follow.
    connect(m_editRec, &QLineEdit::textChanged, this, &CRec2Org::deriveOrgName);
    // Brings the ORG controls in line with the box checked above, which sent no signal to this
    // slot.
    OnSameNameCheck();
    return page;
}

QWidget* CRec2Org::batchPage()
{
    auto* page = new QWidget;
    auto* box = new QGroupBox(QStringLiteral("REC文件"), page);
    m_batchList = new QPlainTextEdit(box);
    // The text is for display only: the conversion takes its files from m_arrBatchFiles, so typing
    // here could not change them.
    m_batchList->setReadOnly(true);
    m_batchList->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* select = new QPushButton(QStringLiteral("选择文件"), box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_batchList);
    boxLayout->addWidget(select, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    connect(select, &QPushButton::clicked, this, &CRec2Org::OnSelectBatchFiles);
    return page;
}

// Does nothing while the user owns the ORG name. When SingleOrgName() yields no name for the REC
// text, the ORG text stays as it is.
void CRec2Org::deriveOrgName()
{
    if (!m_checkSameName->isChecked())
        return;
    if (const auto org = SingleOrgName(m_editRec->text().toStdString()))
        m_editOrg->setText(QString::fromStdString(*org));
}

// Checking the box locks the ORG controls and at once replaces a name typed by hand with the
// derived one.
void CRec2Org::OnSameNameCheck()
{
    const bool own = !m_checkSameName->isChecked();
    m_editOrg->setEnabled(own);
    m_browseOrg->setEnabled(own);
    deriveOrgName();
}

void CRec2Org::OnBrowseRec()
{
    // An empty result means the choice was cancelled; the earlier path is kept.
    const QString file = m_chooseRec();
    if (!file.isEmpty())
        m_editRec->setText(file);
}

void CRec2Org::OnBrowseOrg()
{
    const QString file = m_chooseOrg();
    if (!file.isEmpty())
        m_editOrg->setText(file);
}

void CRec2Org::OnSelectBatchFiles()
{
    const QStringList files = m_chooseBatch();
    if (files.isEmpty())
        return;
    // A new choice replaces the earlier list instead of adding to it; a cancelled one has already
    // returned and leaves it whole.
    m_arrBatchFiles.clear();
    QString shown;
    for (const QString& f : files) {
        m_arrBatchFiles.emplace_back(f.toStdString());
        shown += f + QStringLiteral("\r\n");
    }
    m_batchList->setPlainText(shown);
}

// Converts the page in view. The single page refuses an empty REC or ORG box before anything is
// converted.
void CRec2Org::ConvertRecToOrg()
{
    Pairs pairs;
    if (m_tabMode->currentIndex() == 0) {
        if (m_editRec->text().isEmpty()) {
            m_inform(QStringLiteral("请先选择REC文件！"));
            return;
        }
        if (m_editOrg->text().isEmpty()) {
            m_inform(QStringLiteral("请先设置Org文件！"));
            return;
        }
        pairs.emplace_back(m_editRec->text().toStdString(), m_editOrg->text().toStdString());
    } else {
        for (const std::filesystem::path& rec : m_arrBatchFiles)
            pairs.emplace_back(rec, BatchOrgName(rec.string()));
    }
    // The conversion calls back through this function while it runs, so the replace question
    // appears before m_convert() returns and report() begins.
    report(m_convert(pairs, [this](const std::filesystem::path& org) {
        return m_ask(QStringLiteral("ORG文件已存在，是否替换？\r\n") + q(org));
    }));
}

// Gives each unreadable REC file and each ORG path equal to its REC path a message of its own;
// other outcomes get none. The closing message follows in every case.
void CRec2Org::report(const std::vector<RecFileOutcome>& outcomes)
{
    for (const RecFileOutcome& o : outcomes) {
        if (o.status == RecFileStatus::RecUnreadable)
            m_inform(QStringLiteral("无法打开REC文件：") + q(o.rec));
        else if (o.status == RecFileStatus::SameAsRec)
            m_inform(QStringLiteral("ORG文件不能与REC文件相同：") + q(o.org));
    }
    m_inform(QStringLiteral("转换完成！"));
}

} // namespace acquisition::ui
