/*
 * Leads the user through five pages of project settings and on OK gathers them into m_CoordPar and
 * m_ProjectSettings. The caller passes the starting values through SetCoordPar and
 * SetProjectSettings before exec, which initialises the pages once. Back, Next and the page
 * buttons move to another page only when the fields of the current one can be read. OK reads all
 * the pages again, checks the project name and copies the page members into the two structures
 * before it accepts. One index from 0 to 4 ties together the notes, titles, buttons and the result
 * of page().
 */
#include "project/ui/new_wizard_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "geodesy/string_table.h"
#include "platform/c_number.h"
#include "devices/device_tables.h"
#include "project/device_names.h"
#include "project/number_text.h"
#include "project/project_name.h"
#include "project/project_session.h"
#include "project/wizard_values.h"
#include "project/ui/new_wizard_collect_dlg.h"
#include "project/ui/new_wizard_info_dlg.h"
#include "project/ui/new_wizard_instrument_dlg.h"
#include "project/ui/new_wizard_proj_dlg.h"
#include "project/ui/new_wizard_turn_dlg.h"
#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

namespace strings = kestrova::strings;

// Geometry in pixels: the header band, the background strip with the page buttons, the footer band.
constexpr int kWidth = 640;
constexpr int kHeight = 560;
constexpr int kHeaderHeight = 64;
constexpr int kStripWidth = 126;
// The five page buttons start at 88, 132, 176, 220 and 264, so the last ends at 300. With their
// left edge at 11 they end at 115, inside the strip of 126.
constexpr int kButtonTop = 88;
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 36;
constexpr int kButtonStep = 44;
constexpr int kFooterLeft = 136;
constexpr int kFooterHeight = 40;

// Notes and titles follow the order of the array in page(); a page that is added or moved has to
// change in all three places.
const std::string_view kPageNotes[kWizardPageCount] = {strings::k61687, strings::k61688, strings::k61689,
                                                        strings::k61690, strings::k61691};
const char* const kPageTitles[kWizardPageCount] = {"基本信息", "投影参数", "转换参数", "仪器选择", "数据采集"};

const char* const kTransparentButton = "QPushButton { background: transparent; border: none; color: white; "
                                       "font-weight: bold; } QPushButton:hover { color: rgb(0, 0, 255); }";
const char* const kOpaqueButton = "QPushButton { color: black; font-weight: bold; }";

// The folder has to end in a separator already: "/p/a/" gives "/p/a/Data/".
std::string withDataFolder(const std::string& folder)
{
    return folder + "Data/";
}

} // namespace

CNewWizardDlg::CNewWizardDlg(std::string projectRoot, std::string projectFolder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新建向导"));
    setFixedSize(kWidth, kHeight);

    m_labelNote = new QLabel(this);
    m_labelNote->setObjectName("pageNote");
    m_labelNote->setGeometry(12, 4, kWidth - 100, kHeaderHeight - 8);
    m_labelNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    picture->setGeometry(kWidth - 64, (kHeaderHeight - 40) / 2, 40, 40);

    for (int i = 0; i < kWizardPageCount; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kPageTitles[i]), this);
        button->setObjectName(QStringLiteral("page%1").arg(i));
        button->setGeometry(11, kButtonTop + i * kButtonStep, kButtonWidth, kButtonHeight);
        button->setStyleSheet(kTransparentButton);
        // Clicking a page button leaves the focus where it was, in the page, instead of moving it
        // to the button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { OnPageButton(i); });
        m_btnPage[i] = button;
    }

    m_pageInfo = new CNewWizardInfoDlg(this);
    m_pageInfo->SetFrameFolders(std::move(projectRoot), std::move(projectFolder));
    m_pageProj = new CNewWizardProjDlg(this);
    m_pageTurn = new CNewWizardTurnDlg(this);
    m_pageInstrument = new CNewWizardInstrumentDlg(this);
    m_pageCollect = new CNewWizardCollectDlg(this);
    // The area starts at y 66, just under the two header lines at 64 and 65, and is 452 high. It
    // thus ends at 517, directly above the footer lines that paintEvent draws at 518 and 519.
    const QRect pageArea(kFooterLeft, kHeaderHeight + 2, kWidth - kFooterLeft,
                         kHeight - kFooterHeight - 2 - (kHeaderHeight + 2));
    for (int i = 0; i < kWizardPageCount; ++i) {
        page(i)->setGeometry(pageArea);
        page(i)->hide();
    }

    m_btnBack = new QPushButton(QStringLiteral("上一步"), this);
    m_btnBack->setObjectName("back");
    m_btnNext = new QPushButton(QStringLiteral("下一步"), this);
    m_btnNext->setObjectName("next");
    m_btnOk = new QPushButton(QStringLiteral("确定"), this);
    m_btnOk->setObjectName("ok");
    m_btnOk->setDefault(true);
    const int buttonY = kHeight - kFooterHeight + 7;
    m_btnBack->setGeometry(kWidth - 3 * 96, buttonY, 84, 26);
    m_btnNext->setGeometry(kWidth - 2 * 96, buttonY, 84, 26);
    m_btnOk->setGeometry(kWidth - 96, buttonY, 84, 26);
    // In a dialog a focused push button becomes the default one unless this is switched off; Back
    // and Next would then take the Enter key from OK.
    for (QPushButton* b : {m_btnBack, m_btnNext})
        b->setAutoDefault(false);
    connect(m_btnBack, &QPushButton::clicked, this, &CNewWizardDlg::OnBack);
    connect(m_btnNext, &QPushButton::clicked, this, &CNewWizardDlg::OnNext);
    connect(m_btnOk, &QPushButton::clicked, this, &CNewWizardDlg::OnOK);

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CNewWizardDlg::OnTimer);
}

// The index is not checked, so callers have to stay within 0 to 4. The pointers are read at each
// call, which is why the constructor creates all five pages before its first use of page().
CWizardPage* CNewWizardDlg::page(int n) const
{
    const std::array<CWizardPage*, kWizardPageCount> pages{m_pageInfo, m_pageProj, m_pageTurn, m_pageInstrument,
                                                           m_pageCollect};
    return pages[n];
}

// Besides the copies for the two coordinate pages the dialog keeps its own. OnOK overwrites single
// fields in that copy, so whatever it does not set passes through unchanged.
void CNewWizardDlg::SetCoordPar(CoordPar par)
{
    m_CoordPar = par;
    m_pageProj->SetCoordPar(par);
    m_pageTurn->SetCoordPar(std::move(par));
}

// The whole structure is kept for the same reason as in SetCoordPar: values that no page edits
// have to survive the wizard. The collection page puts its part into the controls only when it is
// initialised, so a call after the first exec would not show there.
void CNewWizardDlg::SetProjectSettings(ProjectSettings settings)
{
    m_ProjectSettings = settings;
    m_pageInfo->SetBaseInfo(settings.BaseInfo);
    m_pageInstrument->SetProjectSettings(settings);
    m_pageCollect->SetDataSaveConfig(settings.SaveConfig);
}

int CNewWizardDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CNewWizardDlg::OnInitDialog()
{
    // A second exec keeps the pages as the user left them.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_pageInfo->m_bModify = m_bModify;
    for (int i = 0; i < kWizardPageCount; ++i)
        page(i)->OnInitDialog();
    // An existing project keeps its name while its settings are modified.
    if (m_bModify)
        m_pageInfo->m_editProjName->setEnabled(false);
    ShowPage(0);
    m_szPageNote = std::string(kPageNotes[0]);
    writeControls();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // ShowPage(0) above does not highlight a button; the first tick does that in OnTimer.
    m_timer.start();
    if (m_bModify)
        setWindowTitle(qs(strings::k63927));
}

void CNewWizardDlg::writeControls()
{
    QString note = qs(m_szPageNote);
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_labelNote->setText(note);
}

// Does not read the page being left. Back, Next and the page buttons do so beforehand through
// leaveCurrentPage, while refuseName and readAllPages come here directly, since their job is to
// bring the user to the page at fault. A negative current page means none is shown yet, so there
// is nothing to hide. OK becomes available on the last page only.
void CNewWizardDlg::ShowPage(int n)
{
    if (n == m_nCurPage || n < 0 || n >= kWizardPageCount)
        return;
    if (m_nCurPage >= 0)
        page(m_nCurPage)->hide();
    page(n)->show();
    page(n)->setFocus();
    m_nCurPage = n;
    m_btnBack->setEnabled(n != 0);
    m_btnNext->setEnabled(n != kWizardPageCount - 1);
    m_btnOk->setEnabled(n == kWizardPageCount - 1);
    writeControls();
}

// Changes the button and the note but not the page or m_nCurPage, so callers combine it with
// ShowPage.
void CNewWizardDlg::HighlightPageButton(int n)
{
    for (QPushButton* button : m_btnPage)
        button->setStyleSheet(kTransparentButton);
    m_btnPage[n]->setStyleSheet(kOpaqueButton);
    m_szPageNote = std::string(kPageNotes[n]);
    writeControls();
}

// False means a field was refused and the user stays on the page. With no page shown there is
// nothing to read and leaving is allowed.
bool CNewWizardDlg::leaveCurrentPage()
{
    return m_nCurPage < 0 || page(m_nCurPage)->readFieldsOrWarn();
}

void CNewWizardDlg::OnNext()
{
    if (m_nCurPage < kWizardPageCount - 1 && leaveCurrentPage()) {
        // Highlighting comes first because ShowPage changes m_nCurPage. From page 1 both calls get
        // 2; in the other order the highlight would go to 3.
        HighlightPageButton(m_nCurPage + 1);
        ShowPage(m_nCurPage + 1);
    }
}

void CNewWizardDlg::OnBack()
{
    if (m_nCurPage > 0 && leaveCurrentPage()) {
        HighlightPageButton(m_nCurPage - 1);
        ShowPage(m_nCurPage - 1);
    }
}

void CNewWizardDlg::OnPageButton(int n)
{
    // Until the first tick has set the highlight, a click on the first button is ignored.
    if (n == 0 && m_bWaitFirstTick)
        return;
    // Clicking the button of the current page skips the check, since nothing is left.
    if (n != m_nCurPage && !leaveCurrentPage())
        return;
    // The shown path follows the folder on the first page, so that page is read first. The
    // collection page is read as well, because writeControls rewrites all its fields and would
    // otherwise put old values over what the user entered.
    if (n == kWizardPageCount - 1) {
        m_pageInfo->readControls();
        m_pageCollect->readControls();
        m_pageCollect->m_szStoragePath = withDataFolder(m_pageInfo->m_szFolder);
        m_pageCollect->writeControls();
    }
    HighlightPageButton(n);
    ShowPage(n);
}

// Works once, about 100 ms after the start: it highlights the first button, unlocks it for clicks
// and stops the timer.
void CNewWizardDlg::OnTimer()
{
    if (m_bWaitFirstTick) {
        HighlightPageButton(0);
        m_bWaitFirstTick = 0;
        m_timer.stop();
        m_pageInfo->setFocus();
    }
}

void CNewWizardDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background strip behind the page buttons.
    QLinearGradient strip(0, 0, kStripWidth, 0);
    strip.setColorAt(0.0, QColor(40, 84, 160));
    strip.setColorAt(1.0, QColor(86, 136, 210));
    painter.fillRect(QRect(0, kHeaderHeight + 2, kStripWidth, height() - kHeaderHeight - 2), strip);
    // Drawing follows the fills, so the etched lines stay visible. Each is a dark line with a
    // white one directly below it.
    painter.fillRect(QRect(0, 0, width(), kHeaderHeight), Qt::white);
    // Etched lines under the header band and above the footer band.
    const QColor dark(173, 170, 156);
    painter.setPen(dark);
    painter.drawLine(0, kHeaderHeight, width(), kHeaderHeight);
    painter.setPen(Qt::white);
    painter.drawLine(0, kHeaderHeight + 1, width(), kHeaderHeight + 1);
    const int footerTop = height() - kFooterHeight;
    painter.setPen(dark);
    painter.drawLine(kFooterLeft, footerTop - 2, width(), footerTop - 2);
    painter.setPen(Qt::white);
    painter.drawLine(kFooterLeft, footerTop - 1, width(), footerTop - 1);
}

// The message comes before the page change. The name gets the focus last because ShowPage gives it
// to the page as a whole. The caller has to return afterwards, as the dialog stays open.
void CNewWizardDlg::refuseName(std::string_view message, bool focusName)
{
    ShowMessageBox(this, message, kMessageCaption);
    HighlightPageButton(0);
    ShowPage(0);
    if (focusName)
        m_pageInfo->m_editProjName->setFocus();
}

bool CNewWizardDlg::readAllPages()
{
    int badPage = -1;
    QLineEdit* badField = nullptr;
    // The loop goes on after a bad field so that the other pages are read too. The first one found
    // is reported: with bad fields on pages 1 and 3, the wizard turns to page 1.
    for (int i = 0; i < kWizardPageCount; ++i) {
        QLineEdit* bad = page(i)->readFields();
        if (bad && !badField) {
            badPage = i;
            badField = bad;
        }
    }
    if (!badField)
        return true;
    // The finish would otherwise go on with the value the field held before, unseen.
    HighlightPageButton(badPage);
    // The page is shown before the warning, so the user sees the field it is about.
    ShowPage(badPage);
    page(badPage)->warnNotANumber(badField);
    return false;
}

void CNewWizardDlg::OnOK()
{
    if (!readAllPages())
        return;

    CNewWizardInfoDlg& info = *m_pageInfo;
    if (info.m_szProjName == "/" || info.m_szProjName == "." || info.m_szProjName == "\\") {
        refuseName(kInvalidNameMessage, false);
        return;
    }
    // Filled before the remaining name checks, which use its path and file name. A refusal below
    // leaves these values in place, and the next OK writes them afresh.
    ProjectBaseInfo& b = m_ProjectSettings.BaseInfo;
    b.strProjName = info.m_szProjName;
    b.strConstructCo = info.m_szCompany;
    b.strConstructAdr = info.m_szAddress;
    b.timeConstruct = info.m_szTimeConstruct;
    b.strOperateName = info.m_szOperator;
    b.strOther = info.m_szOther;
    b.strProjFileName = info.m_szFileName;
    b.strProjFilePath = info.m_szFolder;
    b.timeCreate = info.m_szCreateTime;
    b.timeModify = info.m_szModifyTime;

    switch (CheckProjectName(info.m_szProjName)) {
    case ProjectNameCheck::Empty: refuseName(strings::k61692, true); return;
    case ProjectNameCheck::Invalid: refuseName(kInvalidNameMessage, true); return;
    case ProjectNameCheck::Ok: break;
    }
    // A project being modified already has its file, so the test applies to new ones only.
    if (!m_bModify && ProjectFileExists(b.strProjFilePath, b.strProjFileName)) {
        refuseName(strings::k61693, true);
        return;
    }

    // Table A: the coordinate pages.
    const CNewWizardProjDlg& proj = *m_pageProj;
    const CNewWizardTurnDlg& turn = *m_pageTurn;
    ConvertPar& p = m_CoordPar.convertPar;
    p.szSysName.clear();
    // An index outside the list, such as -1 for no choice, stores an empty datum name instead of
    // reading past the vector.
    p.szDatumName = proj.m_nEllipse >= 0 && proj.m_nEllipse < static_cast<int>(proj.m_arrEllipse.size())
                        ? proj.m_arrEllipse[proj.m_nEllipse].szName
                        : std::string();
    p.dDa = proj.m_dDa;
    p.dDf = proj.m_dDf;
    p.nTMode = proj.m_nTMode;
    p.dTCenter = proj.m_dTCenter;
    p.dTx = proj.m_dTx;
    p.dTy = proj.m_dTy;
    p.dTK = proj.m_dTK;
    p.dTHeight = proj.m_dTHeight;
    // For a projection without a base latitude 0 is stored, so a value left in the page from
    // another projection does not get into the settings.
    p.dTLat = UsesBaseLatitude(proj.m_nTMode) ? proj.m_dTLat : 0.0;
    p.dTAzimuth = proj.m_dTAzimuth;
    p.dTLat1 = proj.m_dTLat1;
    p.dTLat2 = proj.m_dTLat2;
    p.dTLon1 = proj.m_dTLon1;
    p.dTLon2 = proj.m_dTLon2;
    p.nUseFour = turn.m_nUseFour;
    p.dFourX = turn.m_dFourX;
    p.dFourY = turn.m_dFourY;
    p.dFourA = turn.m_dFourA;
    p.dFourK = turn.m_dFourK;
    p.nUseSeven = turn.m_nUseSeven;
    p.dSevenX = turn.m_dSevenX;
    p.dSevenY = turn.m_dSevenY;
    p.dSevenZ = turn.m_dSevenZ;
    p.dSevenRx = turn.m_dSevenRx;
    p.dSevenRy = turn.m_dSevenRy;
    p.dSevenRz = turn.m_dSevenRz;
    p.dSevenK = turn.m_dSevenK;
    p.nUseCorrection = turn.m_nUseCorrection;
    p.dCorrectionX = turn.m_dCorrectionX;
    p.dCorrectionY = turn.m_dCorrectionY;
    p.dCorrectionH = turn.m_dCorrectionH;

    // Table B: the instruments.
    const CNewWizardInstrumentDlg& inst = *m_pageInstrument;
    ProjectSettings& s = m_ProjectSettings;
    // A port text without a number stores 0 here. For the sounder below, the port number from the
    // given settings stays instead.
    s.nGps1Port = PortNumberFromText(inst.m_gpsLine.szPort).value_or(0);
    s.nGps1Bandrate = ParseInt(inst.m_gpsLine.szBaud);
    s.nGps1Bytesize = ParseInt(inst.m_gpsLine.szDataBits);
    s.nGps1Parity = inst.m_gpsLine.nParity;
    s.nGps1Stopbit = inst.m_gpsLine.nStopBits;
    if (std::optional<int> port = PortNumberFromText(inst.m_sounderLine.szPort))
        s.nSounderPort = *port;
    s.nSounderBandrate = ParseInt(inst.m_sounderLine.szBaud);
    s.nSounderBytesize = ParseInt(inst.m_sounderLine.szDataBits);
    s.nSounderParity = inst.m_sounderLine.nParity;
    s.nSounderStopbit = inst.m_sounderLine.nStopBits;
    s.nGPS1Type = inst.m_nReceiverModel;
    // The list position is turned into a format code by way of its name: position, entry of
    // m_vecFormatCodes, name, stored code. A position outside the list passes an empty name on.
    s.nGPS1Format = GpsFormatCodeFromText(
        inst.m_nDataFormat >= 0 && inst.m_nDataFormat < static_cast<int>(inst.m_vecFormatCodes.size())
            ? GpsDataFormatName(inst.m_vecFormatCodes[inst.m_nDataFormat])
            : std::string());
    s.GPS1Anth = inst.m_dAntennaHeight;
    s.nSounderUse = inst.m_bSounderUse;
    s.nSounderType = inst.m_nSounderModel;

    // Table C: data collection.
    const CNewWizardCollectDlg& collect = *m_pageCollect;
    // A reference into m_ProjectSettings, so these assignments need no copying back.
    DataSaveConfig& c = s.SaveConfig;
    c.GPS1Condition = collect.m_nCondition;
    c.GPS1Mode = collect.m_nMode;
    c.GPS1Time = collect.m_nTime;
    c.GPS1Dis = collect.m_dDistance;
    SetFixedGps2Collection(c);
    c.DeepMode = collect.m_nDepthMode;
    c.strSaveFileName = collect.m_szFileName;
    // Built from the project folder again, not taken from the path shown on the collection page,
    // so the stored value matches the folder just read.
    c.strSaveFilePath = withDataFolder(b.strProjFilePath);

    // Reached only when all fields were readable and the name passed; the caller may then take
    // both structures.
    accept();
}

} // namespace project::ui
