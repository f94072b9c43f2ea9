/*
 * Turns page settings into editable controls and back again. Lengths are held in metres and become
 * two-decimal text in the page unit when shown; typed text returns to metres through typedLength,
 * which the checks and the saving share. The margin page must read its controls with
 * TransferData(true) before Save, since its Save copies members only, while the paper and format
 * pages read their controls inside Save. Refusal has to run before saving, because reading swaps
 * an unreadable text for a fallback value instead of naming the field.
 */
#include "sounder/printing/ui/print_setup_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <cmath>

#include "platform/c_number.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/ui/skin.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

// A custom paper larger than this (mm) is refused.
constexpr int kMaxCustomMm = 1000;

QString text(int id) { return QString::fromStdString(LoadString(id)); }

QString pageLength(double metres)
{
    std::string out;
    CLengthCtrl::GetLogicString(out, "%.2lf", metres, kUnitPage, 0);
    return QString::fromStdString(out);
}

// No margin reaches a metre: the largest paper of one's own is 1000 mm.
constexpr double kMarginReach = kMaxCustomMm / 1000.0;
// A paper size beyond 1000 mm has its own message; this reach only keeps its millimetres countable.
constexpr double kPaperLengthReach = 1000.0;

// A typed page length in metres: the whole text one number, the page unit after it allowed, within
// `reach` of zero; none otherwise.
std::optional<double> typedLength(const QLineEdit* edit, double reach)
{
    // A bare number counts in the page unit, so 2.5 means 0.025 m with centimetres. The reach is
    // tested after the conversion and therefore holds for either unit; the sign does not matter to
    // it.
    const std::optional<double> metres = CLengthCtrl::ReadMetricValue(edit->text().toStdString(), kUnitPage);
    if (!metres || std::fabs(*metres) > reach)
        return std::nullopt;
    return metres;
}

// Zero stands for an unreadable text, so a step starts from nothing and Save finds no usable size.
double paperMetresOf(const QLineEdit* edit) { return typedLength(edit, kPaperLengthReach).value_or(0.0); }

// A typed scale: a whole number (the page clamps it into its range).
std::optional<int> typedScale(const QLineEdit* edit)
{
    const std::optional<double> scale = platform::parseWholeFinite(edit->text().toStdString());
    // The bound comes before the cast because converting a double outside the range of int is
    // undefined. It is deliberately wide: a scale somewhat above kMaxPrintScale passes here and is
    // clamped by the page, whereas 2.5 is refused outright.
    if (!scale || *scale != std::trunc(*scale) || std::fabs(*scale) > kMaxPrintScale * 1000.0)
        return std::nullopt;
    return int(*scale);
}

// The edit travels with the message so that the caller can move the focus to it. It still belongs
// to its page, so a refusal must not outlive that page.
PageFieldRefusal refusalOf(QLineEdit* edit, int fieldName)
{
    return {edit, QString::fromStdString(FieldRefusalText(fieldName))};
}

QToolButton* arrowButton(const QString& label, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(label);
    b->setAutoRaise(true);
    return b;
}

// A sheet of paper, upright or lying, drawn dark when it is the chosen orientation.
QIcon orientationIcon(bool landscape, bool chosen)
{
    QPixmap pixmap(42, 42);
    // A new pixmap starts with undefined pixels, and the area around the sheet is never drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRect sheet = landscape ? QRect(4, 10, 34, 24) : QRect(9, 4, 24, 34);
    p.setPen(QPen(chosen ? Qt::black : Qt::gray, 2));
    p.setBrush(chosen ? QColor(200, 220, 255) : QColor(Qt::white));
    p.drawRect(sheet);
    // Text lines are spaced 5 pixels apart within the sheet: the upright one gets five (y = 10 to
    // 30), the lying one three (y = 16, 21, 26).
    for (int y = sheet.top() + 6; y < sheet.bottom() - 3; y += 5)
        p.drawLine(sheet.left() + 4, y, sheet.right() - 4, y);
    return QIcon(pixmap);
}

// The setup pages' light skin: a flat grey ground.
void skinPage(QWidget* page)
{
    // Inside the sheet Qt leaves a child widget's ground unpainted unless auto-fill is on, so the
    // palette colour alone would not show.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(241, 241, 241));
    page->setPalette(palette);
}

} // namespace

double StepLength(double metres, int delta)
{
    // The delta is subtracted, hence the reversed signs of the buttons. With centimetres a step is
    // 0.001 m: 0.010 m goes to 0.009 for +1 and to 0.011 for -1, and 0.0005 m stops at 0 for +1.
    return std::max(0.0, metres - delta * CLengthCtrl::GetMetricValue(0.1, kUnitPage));
}

// --- margin page ---

CMarginPage::CMarginPage(QWidget* parent) : QWidget(parent)
{
    skinPage(this);
    setWindowTitle(text(ids::MarginPageTitle));
    auto* layout = new QVBoxLayout(this);
    auto* margins = new QGroupBox(text(ids::MarginGroup), this);
    auto* grid = new QGridLayout(margins);
    const int labels[] = {ids::MarginTopLabel, ids::MarginLeftLabel, ids::MarginRightLabel, ids::MarginBottomLabel,
                          ids::ScaleLabel};
    // The labels and the loop follow the order of Field, and kScale has to come last: its turn
    // closes the margin group and adds the orientation group and its own grid beneath it.
    for (int f = 0; f < kFields; ++f) {
        auto* edit = new QLineEdit(this);
        edit->setAlignment(f == kScale ? Qt::AlignCenter : Qt::AlignRight);
        edit->setMaximumWidth(110);
        m_edits[std::size_t(f)] = edit;
        auto* minus = arrowButton(QStringLiteral("-"), this);
        auto* plus = arrowButton(QStringLiteral("+"), this);
        m_steps[std::size_t(f)] = {minus, plus};
        // Step subtracts its delta, so the minus button passes +1 and the plus button -1.
        connect(minus, &QToolButton::clicked, this, [this, f] { Step(Field(f), +1); });
        connect(plus, &QToolButton::clicked, this, [this, f] { Step(Field(f), -1); });
        const int row = f == kScale ? 0 : f;
        QGridLayout* target = grid;
        if (f == kScale) {
            // The scale gets a grid without a parent, which addLayout hands to the page further
            // down; adding it only after the orientation group fixes the order from top to bottom.
            target = new QGridLayout;
            layout->addWidget(margins);
        }
        target->addWidget(new QLabel(text(labels[f]), this), row, 0);
        target->addWidget(minus, row, 1);
        target->addWidget(edit, row, 2);
        target->addWidget(plus, row, 3);
        if (f == kScale) {
            auto* orientation = new QGroupBox(text(ids::OrientationGroup), this);
            auto* row2 = new QHBoxLayout(orientation);
            m_portrait = new QToolButton(this);
            m_landscape = new QToolButton(this);
            for (QToolButton* b : {m_portrait, m_landscape}) {
                b->setIconSize(QSize(42, 42));
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            }
            m_portrait->setText(text(ids::PortraitLabel));
            m_landscape->setText(text(ids::LandscapeLabel));
            row2->addWidget(m_portrait);
            row2->addWidget(m_landscape);
            layout->addWidget(orientation);
            layout->addLayout(target);
        }
    }
    layout->addStretch();
    // These buttons exist only after the kScale turn of the loop, so they cannot be connected
    // earlier.
    connect(m_portrait, &QToolButton::clicked, this, [this] { SetOrientation(kPortrait); });
    connect(m_landscape, &QToolButton::clicked, this, [this] { SetOrientation(kLandscape); });
}

void CMarginPage::Load(const CPageSetting& page)
{
    m_margins = {float(page.m_dTop), float(page.m_dLeft), float(page.m_dRight), float(page.m_dBottom)};
    m_orientation = page.m_nOrientation;
    // The scale does not come from the page setting but from the program-wide PrintScale, which
    // Save writes back.
    m_scale = PrintScale();
    TransferData(false);
}

// With save false the controls are filled from the members, with save true the members are read
// from the controls. The orientation has no text to read; SetOrientation keeps its member up to
// date.
void CMarginPage::TransferData(bool save)
{
    if (save) {
        for (int f = 0; f < kScale; ++f) {
            if (const std::optional<double> metres = typedLength(m_edits[std::size_t(f)], kMarginReach))
                m_margins[std::size_t(f)] = float(*metres);
        }
        // An unreadable scale falls back to the present member, and the clamp then covers both
        // cases.
        m_scale = ClampPrintScale(typedScale(m_edits[kScale]).value_or(m_scale));
        return;
    }
    for (int f = 0; f < kScale; ++f)
        m_edits[std::size_t(f)]->setText(pageLength(m_margins[std::size_t(f)]));
    // Clamping the member itself, not just the shown number, keeps the two equal.
    m_scale = ClampPrintScale(m_scale);
    m_edits[kScale]->setText(QString::number(m_scale));
    const bool landscape = m_orientation == kLandscape;
    m_portrait->setIcon(orientationIcon(false, !landscape));
    m_landscape->setIcon(orientationIcon(true, landscape));
}

// Looks at the texts rather than the members, because TransferData(true) keeps the old value for a
// bad text and the members would not reveal it. Fields are tried in the order of Field and the
// first bad one ends the search.
std::optional<PageFieldRefusal> CMarginPage::Refusal() const
{
    static constexpr int kNames[] = {ids::TopMarginField, ids::LeftMarginField, ids::RightMarginField,
                                     ids::BottomMarginField};
    for (int f = 0; f < kScale; ++f) {
        if (!typedLength(m_edits[std::size_t(f)], kMarginReach))
            return refusalOf(m_edits[std::size_t(f)], kNames[f]);
    }
    if (!typedScale(m_edits[kScale]))
        return refusalOf(m_edits[kScale], ids::PrintScaleField);
    return std::nullopt;
}

void CMarginPage::Step(Field field, int delta)
{
    // The controls are read first because the refill below rewrites every field: a margin typed
    // but not yet read would otherwise be lost when the button of another field is clicked. A text
    // that cannot be read returns to its last good value.
    TransferData(true);
    if (field == kScale)
        m_scale = ClampPrintScale(m_scale - delta);
    else
        m_margins[std::size_t(field)] = float(StepLength(m_margins[std::size_t(field)], delta));
    TransferData(false);
}

void CMarginPage::SetOrientation(short orientation)
{
    // The controls are refilled from the members, not read first.
    m_orientation = orientation;
    TransferData(false);
}

// Copies members only; a typed text counts once TransferData(true) has read it.
void CMarginPage::Save(CPageSetting& page) const
{
    page.m_dTop = m_margins[kTop];
    page.m_dLeft = m_margins[kLeft];
    page.m_dRight = m_margins[kRight];
    page.m_dBottom = m_margins[kBottom];
    page.m_nOrientation = m_orientation;
    PrintScale() = ClampPrintScale(m_scale);
}

// --- paper page ---

std::vector<PaperEntry> PrinterPapers(const QPrinter& printer)
{
    QList<QPageSize> sizes;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        sizes = QPrinterInfo(printer).supportedPageSizes();
    // The fallback also serves a native printer that reports no papers, so the list is not left
    // empty.
    if (sizes.isEmpty()) {
        // A PDF file takes any paper; offer the common ones.
        for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A4,
                                         QPageSize::A5, QPageSize::B4, QPageSize::B5, QPageSize::Tabloid})
            sizes.append(QPageSize(id));
    }
    std::vector<PaperEntry> papers;
    papers.reserve(std::size_t(sizes.size()));
    for (const QPageSize& size : sizes) {
        // Sizes are asked for in millimetres and kept in metres: A4, 210 by 297 mm, becomes 0.21
        // by 0.297.
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.push_back({CodeOfPageSize(size), size.name(), mm.width() / 1000.0, mm.height() / 1000.0});
    }
    return papers;
}

CPaperPage::CPaperPage(std::vector<PaperEntry> papers, QWidget* parent) : QWidget(parent), m_papers(std::move(papers))
{
    skinPage(this);
    setWindowTitle(text(ids::PaperPageTitle));
    auto* grid = new QGridLayout(this);
    m_list = new QComboBox(this);
    for (const PaperEntry& p : m_papers)
        m_list->addItem(p.name);
    // Adding the first entry to a combo box selects it; undoing that leaves no paper chosen until
    // Load finds its code.
    m_list->setCurrentIndex(-1);
    grid->addWidget(new QLabel(text(ids::PaperTypeLabel), this), 0, 0);
    grid->addWidget(m_list, 0, 1, 1, 3);
    m_width = new QLineEdit(this);
    m_height = new QLineEdit(this);
    const int labels[] = {ids::PaperWidthLabel, ids::PaperHeightLabel};
    for (int h = 0; h < 2; ++h) {
        QLineEdit* edit = h ? m_height : m_width;
        edit->setAlignment(Qt::AlignRight);
        auto* minus = arrowButton(QStringLiteral("-"), this);
        auto* plus = arrowButton(QStringLiteral("+"), this);
        m_steps[std::size_t(h)] = {minus, plus};
        connect(minus, &QToolButton::clicked, this, [this, h] { Step(h != 0, +1); });
        connect(plus, &QToolButton::clicked, this, [this, h] { Step(h != 0, -1); });
        // The signal comes for typing and for setText alike; m_filling tells them apart, so just a
        // user's edit turns the size into a custom one.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                m_custom = true;
        });
        grid->addWidget(new QLabel(text(labels[h]), this), h + 1, 0);
        grid->addWidget(minus, h + 1, 1);
        grid->addWidget(edit, h + 1, 2);
        grid->addWidget(plus, h + 1, 3);
    }
    grid->setRowStretch(3, 1);
    // Connected last, because filling the list above changes its index and the handler writes to
    // both edits, which did not exist yet.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { OnSelChangePaper(); });
}

// setText emits its signal before it returns, so the flag needs to be up only for these two calls.
// Callers set m_custom themselves afterwards.
void CPaperPage::Fill(double width, double height)
{
    m_filling = true;
    m_width->setText(pageLength(width));
    m_height->setText(pageLength(height));
    m_filling = false;
}

// A code that is not in the list leaves the selection and both fields as they were. If several
// entries share the code, the last one stays selected.
void CPaperPage::Load(short paperCode)
{
    for (std::size_t i = 0; i < m_papers.size(); ++i)
        if (m_papers[i].code == paperCode) {
            m_list->setCurrentIndex(int(i));
            // Called directly because the index signal stays silent when the entry was already
            // selected, and the fields must be refilled even then.
            OnSelChangePaper();
        }
    m_custom = false;
}

void CPaperPage::OnSelChangePaper()
{
    const int i = m_list->currentIndex();
    if (i < 0 || std::size_t(i) >= m_papers.size())
        return;
    Fill(m_papers[std::size_t(i)].width, m_papers[std::size_t(i)].height);
    m_custom = false;
}

// Both fields are rewritten, the untouched one with its own value, so an unreadable text there
// becomes zero. From a width of 21.00 cm the minus button gives 20.90.
void CPaperPage::Step(bool height, int delta)
{
    Fill(height ? paperMetresOf(m_width) : StepLength(paperMetresOf(m_width), delta),
         height ? StepLength(paperMetresOf(m_height), delta) : paperMetresOf(m_height));
    // Fill suppresses the edit handler, so a stepped size has to be marked as custom here.
    m_custom = true;
}

std::optional<PageFieldRefusal> CPaperPage::Refusal() const
{
    // For a listed paper Save takes the code alone and ignores the two texts, so they need no
    // check.
    if (!m_custom)
        return std::nullopt;
    if (!typedLength(m_width, kPaperLengthReach))
        return refusalOf(m_width, ids::PaperWidthField);
    if (!typedLength(m_height, kPaperLengthReach))
        return refusalOf(m_height, ids::PaperHeightField);
    return std::nullopt;
}

// A custom size wins over the list selection. Without one the listed code is taken, and with
// nothing selected the caller's code stays unchanged and the result is still true.
bool CPaperPage::Save(short& paperCode, QtPrinterDefaults& defaults)
{
    const int i = m_list->currentIndex();
    const bool listed = i >= 0 && std::size_t(i) < m_papers.size();
    if (m_custom) {
        // Whole millimetres, as the size is kept; the limit applies after the cut. The cut allows
        // for the binary fraction, so a typed 100.10 cm is 1001 mm, not 1000.
        const int w = int(paperMetresOf(m_width) * 1000 + 1e-6);
        const int h = int(paperMetresOf(m_height) * 1000 + 1e-6);
        // Since the cut comes first, 100.04 cm counts as 1000 mm and passes. A size too large in
        // one direction gets this message even if the other is zero.
        if (w > kMaxCustomMm || h > kMaxCustomMm) {
            ShowMessage(text(ids::PaperTooBig), MB_KIND_WARNING, QStringLiteral("warn"));
        } else if (w > 0 && h > 0) {
            // ExactMatch stops Qt from replacing a size close to a standard paper by that paper.
            // The size must be installed together with the custom code, which carries no
            // dimensions itself.
            defaults.SetCustomSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            paperCode = kPaperCustom;
            return true;
        } else {
            // A paper without width or height cannot be a form: say so rather than drop it unseen.
            ShowMessage(QStringLiteral("Addform失败!"), MB_KIND_WARNING, QStringLiteral("warn"));
        }
        // After a refusal the code falls back to the paper still selected in the list, if there is
        // one.
        if (listed)
            paperCode = m_papers[std::size_t(i)].code;
        return false;
    }
    if (listed)
        paperCode = m_papers[std::size_t(i)].code;
    return true;
}

// --- format page ---

CFormatPage::CFormatPage(QWidget* parent) : QWidget(parent)
{
    skinPage(this);
    setWindowTitle(text(ids::FormatPageTitle));
    auto* layout = new QVBoxLayout(this);
    const int groups[] = {ids::HeaderGroup, ids::FooterGroup};
    const int labels[] = {ids::HeaderLeftLabel, ids::HeaderMiddleLabel, ids::HeaderRightLabel,
                          ids::FooterLeftLabel, ids::FooterMiddleLabel, ids::FooterRightLabel};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(text(groups[g]), this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 3; ++k) {
            // Slots run through the header first: group 0 gives 0 to 2, group 1 gives 3 to 5, so
            // the footer's middle field is 1 * 3 + 1 = 4. The labels follow the same order.
            const int slot = g * 3 + k;
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            // A text confirmed with Enter joins the list below the three fixed entries, whose
            // indexes must not shift because they double as field types.
            combo->setInsertPolicy(QComboBox::InsertAtBottom);
            // A long fixed text scrolls in its field instead of widening the sheet.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(24);
            m_combos[std::size_t(slot)] = combo;
            grid->addWidget(new QLabel(text(labels[slot]), this), k, 0);
            grid->addWidget(combo, k, 1);
        }
        layout->addWidget(box);
    }
    layout->addStretch();
}

void CFormatPage::Load(const std::array<PAGEFORMATITEM, kFormatSlots>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        QComboBox* combo = m_combos[i];
        combo->clear();
        // The entries are added in the order of the field type constants, as the type is used
        // directly as an index below. The first shows the fixed text, or a general label when the
        // field is generated.
        combo->addItem(items[i].nType == kFieldText ? QString::fromStdString(items[i].szText) : text(ids::FieldCustom));
        combo->addItem(text(ids::FieldDateTime));
        combo->addItem(text(ids::FieldPageNumber));
        // A type the page does not know opens with no choice and an empty text.
        const bool known = items[i].nType >= kFieldText && items[i].nType <= kFieldPageNumber;
        combo->setCurrentIndex(known ? items[i].nType : -1);
        if (!known)
            combo->setEditText(QString());
    }
}

void CFormatPage::Save(std::array<PAGEFORMATITEM, kFormatSlots>& items) const
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QComboBox* combo = m_combos[i];
        const int selected = combo->currentIndex();
        // Typing over a chosen entry leaves the current index where it was, so the index alone
        // cannot show whether the field is still generated; the text has to be compared as well.
        const QString typed = combo->currentText();
        // A typed text that differs from the chosen entry is a fixed text.
        const bool generated = (selected == kFieldDateTime || selected == kFieldPageNumber) &&
                               typed == combo->itemText(selected);
        items[i] = {generated ? selected : kFieldText, CutFormatText(typed.toStdString())};
    }
}

} // namespace sounder
