#include "sounder/printing/ui/print_setup_sheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sounder/printing/page_setting.h"
#include "sounder/printing/ui/print_setup_pages.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/string_table.h"
#include "sounder/view_commands.h"

namespace sounder {

CPrintSetupSheet::CPrintSetupSheet(CPageSetting& page, QtPrinterDefaults& defaults, QWidget* parent)
    : QDialog(parent), m_page(page), m_defaults(defaults)
{
    // The title is the last line of the command's text.
    const QString title = QString::fromStdString(LoadString(int(cmd::PageSetup)));
    setWindowTitle(title.mid(title.lastIndexOf(QLatin1Char('\n')) + 1));
    auto* tabs = new QTabWidget(this);
    m_margin = new CMarginPage;
    m_paper = new CPaperPage(PrinterPapers(defaults.Printer()));
    m_format = new CFormatPage;
    for (QWidget* w : {static_cast<QWidget*>(m_margin), static_cast<QWidget*>(m_paper), static_cast<QWidget*>(m_format)})
        tabs->addTab(w, w->windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    m_margin->Load(page);
    m_paper->Load(page.m_nPaperSize);
    m_format->Load(page.m_aFormat);
}

void CPrintSetupSheet::Apply()
{
    m_margin->TransferData(true);
    m_margin->Save(m_page);
    m_paper->Save(m_page.m_nPaperSize, m_defaults);
    m_page.ApplyToPrinterDefaults();
    m_format->Save(m_page.m_aFormat);
}

} // namespace sounder
