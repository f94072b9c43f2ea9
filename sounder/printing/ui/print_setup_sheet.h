#pragma once
// The page-setup sheet: the margin, paper and format pages on the program's skinned sheet. OK
// leaves the page setting alone until Apply; Cancel changes nothing.
#include "sounder/ui/proper_sheet.h"

namespace sounder {

class CPageSetting;
class QtPrinterDefaults;
class CMarginPage;
class CPaperPage;
class CFormatPage;

class CPrintSetupSheet : public CMyProperSheet {
    Q_OBJECT
public:
    CPrintSetupSheet(CPageSetting& page, QtPrinterDefaults& defaults, QWidget* parent = nullptr);
    // Takes the pages' values into the page setting and the printer defaults (after OK).
    void Apply();
    CMarginPage* Margins() const { return m_margin; }
    CPaperPage* Paper() const { return m_paper; }
    CFormatPage* Format() const { return m_format; }

private:
    // Ok: a field of the margin or paper page that is no number is refused with its message, its
    // page shown and the sheet kept open.
    bool CheckPages();

    CPageSetting& m_page;
    QtPrinterDefaults& m_defaults;
    CMarginPage* m_margin;
    CPaperPage* m_paper;
    CFormatPage* m_format;
};

} // namespace sounder
