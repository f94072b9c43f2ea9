/*
 * Hosts the margin, paper and format pages and carries their values to the page setting and the
 * printer defaults. The constructor loads the pages and registers CheckPages as the condition for
 * OK; the caller then runs Apply, which relies on texts that passed this check.
 */
#include "sounder/printing/ui/print_setup_sheet.h"

#include <QLineEdit>

#include "sounder/printing/page_setting.h"
#include "sounder/printing/ui/print_setup_pages.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/string_table.h"
#include "sounder/ui/skin.h"
#include "sounder/view_commands.h"

namespace sounder {

namespace {

// The last line of the command's text.
QString sheetTitle()
{
    const QString title = QString::fromStdString(LoadString(int(cmd::PageSetup)));
    // Without a line break lastIndexOf gives -1, so the text is taken from 0, as a whole.
    return title.mid(title.lastIndexOf(QLatin1Char('\n')) + 1);
}

} // namespace

CPrintSetupSheet::CPrintSetupSheet(CPageSetting& page, QtPrinterDefaults& defaults, QWidget* parent)
    : CMyProperSheet(sheetTitle(), parent), m_page(page), m_defaults(defaults)
{
    m_margin = new CMarginPage;
    m_paper = new CPaperPage(PrinterPapers(defaults.Printer()));
    m_format = new CFormatPage;
    for (QWidget* w : {static_cast<QWidget*>(m_margin), static_cast<QWidget*>(m_paper), static_cast<QWidget*>(m_format)})
        AddPage(w, w->windowTitle());
    m_margin->Load(page);
    m_paper->Load(page.m_nPaperSize);
    m_format->Load(page.m_aFormat);
    SetAcceptCheck([this] { return CheckPages(); });
}

bool CPrintSetupSheet::CheckPages()
{
    const std::pair<QWidget*, std::optional<PageFieldRefusal>> checks[] = {{m_margin, m_margin->Refusal()},
                                                                           {m_paper, m_paper->Refusal()}};
    for (const auto& [page, refusal] : checks) {
        if (!refusal)
            continue;
        // The page comes forward before the message and the focus, since a field on a hidden page
        // cannot take the focus.
        for (int i = 0; i < PageCount(); ++i)
            if (Page(i) == page)
                SetActivePage(i);
        ShowMessage(refusal->message, MB_KIND_WARNING, QStringLiteral("warn"));
        refusal->edit->setFocus(Qt::OtherFocusReason);
        refusal->edit->selectAll();
        return false;
    }
    return true;
}

void CPrintSetupSheet::Apply()
{
    // The margin page saves its members, so its controls are read first. Orientation and paper
    // code must both be in the page setting before ApplyToPrinterDefaults passes it on.
    m_margin->TransferData(true);
    m_margin->Save(m_page);
    m_paper->Save(m_page.m_nPaperSize, m_defaults);
    m_page.ApplyToPrinterDefaults();
    m_format->Save(m_page.m_aFormat);
}

} // namespace sounder
