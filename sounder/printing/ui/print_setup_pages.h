#pragma once
// The three pages of the page-setup sheet: margins, orientation and horizontal scale; the paper
// (a paper of the printer or a size of the user's own); the six header and footer fields. Each page
// is a self-contained widget that loads from and saves to a CPageSetting, so any sheet can host it.
// User-interface thread only.
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "sounder/printing/page_setting.h"

class QComboBox;
class QPrinter;
class QLineEdit;
class QToolButton;

namespace sounder {

class QtPrinterDefaults;

// A typed field a page cannot take: its edit and the message naming it.
struct PageFieldRefusal {
    QLineEdit* edit;
    QString message;
};

// The step of a margin or paper size: 0.1 of the page unit (cm or inch), never below 0. delta +1
// for a − button, −1 for a + button.
double StepLength(double metres, int delta);

class CMarginPage : public QWidget {
    Q_OBJECT
public:
    explicit CMarginPage(QWidget* parent = nullptr);
    void Load(const CPageSetting& page);
    // Reads the controls into the members (the sheet's OK); a text the page cannot take leaves its
    // member as it was.
    void TransferData(bool save);
    void Save(CPageSetting& page) const;
    // The first field whose text is no margin or scale (a number as a whole, the page unit after a
    // margin allowed, a margin within a metre of zero, a whole scale); none when every field is one.
    std::optional<PageFieldRefusal> Refusal() const;

    // The buttons, by what they change; for the tests' clicks.
    enum Field { kTop, kLeft, kRight, kBottom, kScale, kFields };
    QToolButton* StepButton(Field field, bool plus) const { return m_steps[std::size_t(field)][plus ? 1 : 0]; }
    QLineEdit* Edit(Field field) const { return m_edits[std::size_t(field)]; }
    QToolButton* PortraitButton() const { return m_portrait; }
    QToolButton* LandscapeButton() const { return m_landscape; }
    short Orientation() const { return m_orientation; }

private:
    void Step(Field field, int delta);
    void SetOrientation(short orientation);

    std::array<float, 4> m_margins{0.01f, 0.01f, 0.01f, 0.01f}; // top, left, right, bottom
    short m_orientation = kLandscape;
    int m_scale = 3;
    std::array<QLineEdit*, kFields> m_edits{};
    std::array<std::array<QToolButton*, 2>, kFields> m_steps{};
    QToolButton* m_portrait;
    QToolButton* m_landscape;
};

// A paper the printer offers: its Windows code, name and size in metres.
struct PaperEntry {
    short code;
    QString name;
    double width;
    double height;
};
// The papers of the default printer (or of the PDF stand-in), as many as it reports.
std::vector<PaperEntry> PrinterPapers(const QPrinter& printer);

class CPaperPage : public QWidget {
    Q_OBJECT
public:
    CPaperPage(std::vector<PaperEntry> papers, QWidget* parent = nullptr);
    void Load(short paperCode);
    // The code chosen: a listed paper's, or 256 for a size of the user's own (installed as the
    // program's custom size); false with the message when that size is refused.
    bool Save(short& paperCode, QtPrinterDefaults& defaults);
    // For a size of the user's own, the first of width and height whose text is no length; none
    // otherwise.
    std::optional<PageFieldRefusal> Refusal() const;

    QComboBox* PaperList() const { return m_list; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QToolButton* StepButton(bool height, bool plus) const { return m_steps[height ? 1 : 0][plus ? 1 : 0]; }
    bool Custom() const { return m_custom; }

private:
    void OnSelChangePaper();
    void Step(bool height, int delta);
    void Fill(double width, double height);

    std::vector<PaperEntry> m_papers;
    QComboBox* m_list;
    QLineEdit* m_width;
    QLineEdit* m_height;
    std::array<std::array<QToolButton*, 2>, 2> m_steps{};
    bool m_custom = false;
    bool m_filling = false;
};

class CFormatPage : public QWidget {
    Q_OBJECT
public:
    explicit CFormatPage(QWidget* parent = nullptr);
    void Load(const std::array<PAGEFORMATITEM, kFormatSlots>& items);
    void Save(std::array<PAGEFORMATITEM, kFormatSlots>& items) const;
    QComboBox* Combo(FormatSlot slot) const { return m_combos[std::size_t(slot)]; }

private:
    std::array<QComboBox*, kFormatSlots> m_combos{};
};

} // namespace sounder
