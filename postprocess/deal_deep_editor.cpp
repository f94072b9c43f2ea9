/*
 * Holds one opened survey and turns mouse positions and commands into changes of its work records,
 * leaving painting and questions to the caller. Open brings a survey record file, a sampling file
 * or both onto one time axis; edits then go to workRecords while origRecords stays as loaded, and
 * Save writes the work records out with the help of the survey record file. The mouse handlers
 * share one state variable, so a press decides what the following moves and the release mean. The
 * depth summary is stored, not computed on demand, so a change of depths or of the record count
 * has to be followed by RecordsChanged.
 */
#include "postprocess/deal_deep_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace postprocess {

namespace {

constexpr int kInputHit = 8;          // px around a record's point for the manual input
constexpr int kLineHitBefore = 8;     // px left of a sampling line that grab it
constexpr int kLineHitAfter = 3;      // px right of it
constexpr int kLineMoveHit = 8;       // px around a candidate while a line is dragged

std::string text(std::string_view s) { return std::string(s); }

} // namespace

// szFileName may be either file of the pair; bDepFile tells which, and the other name is derived
// from it.
std::filesystem::path DealDeepEditor::SurveyRecordFile() const
{
    return bDepFile ? SiblingFile(szFileName, "org") : szFileName;
}

std::filesystem::path DealDeepEditor::SamplingFile() const
{
    return bDepFile ? szFileName : SiblingFile(szFileName, "dep");
}

// Both files are read into locals first, and the members are replaced only once at least one of
// them has given a usable result. The failing exits clear szFileName, which is what IsOpen tests.
OpenOutcome DealDeepEditor::Open(const std::filesystem::path& path)
{
    OpenOutcome outcome;
    const int depFile = IsSurveyRecordPath(path) ? 0 : 1;
    const std::filesystem::path org = depFile ? SiblingFile(path, "org") : path;
    const std::filesystem::path dep = depFile ? path : SiblingFile(path, "dep");
    DealDeepRecords orig;
    SurveyRecordsResult orgResult;
    // True for a chosen survey record file even when it is missing, so that the read below reports
    // the failure; beside a sampling file the survey record file is optional.
    const bool haveOrg = !depFile || std::filesystem::exists(org);
    if (haveOrg) {
        orgResult = ReadSurveyRecords(org, orig);
        if (!orgResult.bOpened) {
            szFileName.clear();
            outcome.strMessage = text(deal_deep_text::kOpenError);
            return outcome;
        }
    }
    SamplingFileContent sampling;
    SamplingReadResult read = SamplingReadResult::CannotOpen;
    if (depFile || std::filesystem::exists(dep))
        read = ReadSamplingFile(dep, sampling);
    if (depFile && read == SamplingReadResult::CannotOpen)
        outcome.strMessage = text(deal_deep_text::kOpenError);
    if (!haveOrg && read != SamplingReadResult::Read) {
        szFileName.clear();
        return outcome;
    }

    szFileName = path;
    bDepFile = depFile;
    origRecords = std::move(orig);
    base = haveOrg ? orgResult.base : sampling.base;
    const bool sampled = read == SamplingReadResult::Read;
    if (sampled) {
        settings = sampling.settings;
        workRecords = std::move(sampling.records);
        // Both arrays count from the survey record file's first record, so the profiles line up
        // even when the sampling file starts later (records deleted at the start).
        const std::int64_t shift = haveOrg ? sampling.base.nBaseTime - base.nBaseTime : 0;
        // With a survey starting at 08:00:00 and a sampling file starting at 08:00:05 the shift is
        // 500 hundredths, so the first sampling row moves from time 0 to 500.
        for (DealDeepStruct& r : workRecords)
            r.nTime += shift;
        if (!haveOrg)
            origRecords = workRecords;
    } else {
        workRecords = origRecords;
    }
    view.ResetView();
    range = {};
    state = MouseState::Idle;
    // Sample flags read from a sampling file are the user's work: sample only when none were read.
    if (!sampled)
        RunSampling(workRecords, settings, range);
    // Cleared after the first sampling, so a file that was only opened does not count as changed.
    bModified = 0;
    RecordsChanged();
    outcome.bOpened = true;
    const int badDates = orgResult.nBadDates + sampling.nBadDates;
    if (badDates > 0)
        outcome.strMessage = std::to_string(badDates) + text(deal_deep_text::kBadDates);
    return outcome;
}

// Needs the survey record file even when a sampling file was opened, because the rows are
// completed from its lines. Each failure returns early and leaves bModified set; records without a
// matching line do not fail the save, they are only counted in the message.
SaveOutcome DealDeepEditor::Save(const ConvertPar& par)
{
    SaveOutcome outcome;
    if (!IsOpen()) {
        outcome.strMessage = text(deal_deep_text::kOpenFirst);
        return outcome;
    }
    RowPositioner positioner(par);
    const SamplingSaveResult r =
        SaveSamplingFile(SurveyRecordFile(), SamplingFile(), settings, base, workRecords, positioner);
    switch (r.status) {
    case SamplingSaveStatus::NoSurveyFile: outcome.strMessage = text(deal_deep_text::kSaveOpenOrg); return outcome;
    case SamplingSaveStatus::CannotCreate: outcome.strMessage = text(deal_deep_text::kSaveCreate); return outcome;
    case SamplingSaveStatus::WriteFailed: outcome.strMessage = text(deal_deep_text::kSaveWrite); return outcome;
    case SamplingSaveStatus::Saved: break;
    }
    outcome.bSaved = true;
    outcome.strMessage = text(deal_deep_text::kSaved);
    if (r.nUnwritten > 0)
        outcome.strMessage += "\n" + std::to_string(r.nUnwritten) + text(deal_deep_text::kUnwritten);
    bModified = 0;
    return outcome;
}

void DealDeepEditor::ApplySampling()
{
    RunSampling(workRecords, settings, range);
    bModified = 1;
}

void DealDeepEditor::RepairSpikes()
{
    // The qualified name is needed: inside the class the plain name finds this member, which takes
    // no arguments.
    postprocess::RepairSpikes(workRecords);
    bModified = 1;
    RecordsChanged();
}

// The search starts from the time shown 20 px inside the left edge of the drawing area, so it
// depends on how the view is scrolled.
bool DealDeepEditor::NextZeroDepth()
{
    std::int64_t t0 = 0;
    std::int32_t d = 0;
    view.ScreenToData(view.rcDraw.left + 20, view.rcDraw.top + 20, t0, d);
    const long target = FindNextZeroDepth(workRecords, t0);
    if (target < 0)
        return false;
    view.BringIntoView(workRecords[std::size_t(target)].nTime);
    return true;
}

// Takes indices into workRecords, such as the deleteSpan that LeftDown hands out once the user has
// agreed to it. When nothing is removed, neither the modified flag nor the summary is touched.
void DealDeepEditor::DeleteRecords(std::int64_t first, std::int64_t last)
{
    if (DeleteIndexRange(workRecords, first, last) > 0) {
        bModified = 1;
        RecordsChanged();
    }
}

void DealDeepEditor::StartRangeMode()
{
    state = MouseState::RangeStart;
    bDeleteCornerSet = false;
    strPrompt = text(deal_deep_text::kRangeStartPrompt);
}

void DealDeepEditor::StartDeleteMode()
{
    state = MouseState::DeleteFirst;
    bDeleteCornerSet = false;
    strPrompt.clear();
}

long DealDeepEditor::PickForInput(int x, int y) const
{
    // The pick goes by x alone, so the distance to the drawn point is checked afterwards in both
    // directions. A point at (100, 50) is hit from (108, 42) but not from (109, 50).
    const long index = pickAt(x);
    if (index < 0)
        return -1;
    const DealDeepStruct& r = workRecords[std::size_t(index)];
    int sx = 0, sy = 0;
    view.DataToScreen(r.nTime, DrawnDepth(r.nDepth), sx, sy);
    return std::abs(x - sx) <= kInputHit && std::abs(y - sy) <= kInputHit ? index : -1;
}

void DealDeepEditor::SetDepth(long index, double metres, int bSampled)
{
    if (index < 0 || std::size_t(index) >= workRecords.size())
        return;
    workRecords[std::size_t(index)].nDepth = MetresToCentimetres(metres);
    workRecords[std::size_t(index)].bSampled = bSampled ? 1 : 0;
    bModified = 1;
    RecordsChanged();
}

MouseOutcome DealDeepEditor::LeftDown(int x, int y)
{
    MouseOutcome out;
    if (!IsOpen())
        return out;
    std::int64_t t = 0;
    std::int32_t d = 0;
    view.ScreenToData(x, y, t, d);
    switch (state) {
    case MouseState::RangeStart:
    case MouseState::RangeEnd:
        // A press that picks no record leaves the state as it is, and the user can simply press
        // again.
        if (const long picked = pickAt(x); picked >= 0) {
            if (state == MouseState::RangeStart) {
                range.nRangeStart = int(picked);
                state = MouseState::RangeEnd;
            } else {
                range.nRangeEnd = int(picked);
                state = MouseState::RangeDone;
            }
        }
        break;
    case MouseState::DeleteFirst:
        nDeleteCornerTime = t;
        nDeleteCornerDepth = d;
        bDeleteCornerSet = true;
        rubberX = x;
        rubberY = y;
        state = MouseState::DeleteSecond;
        break;
    case MouseState::DeleteSecond: {
        bDeleteCornerSet = false;
        // Back to the first corner and not to Idle: the delete mode stays on for further spans
        // until a right press ends it.
        state = MouseState::DeleteFirst;
        std::int64_t first = nDeleteCornerTime, last = t;
        // The two times are replaced in place by record indices. Nothing is deleted here; the span
        // goes to the caller, which has to confirm it and call DeleteRecords.
        if (TimeRangeToIndexRange(workRecords, first, last) && last >= first)
            out.deleteSpan = std::make_pair(first, last);
        out.bRepaint = true;
        break;
    }
    case MouseState::Idle:
        nDragRecord = pickAt(x);
        if (nDragRecord >= 0) {
            state = MouseState::DepthDrag;
            // The trail starts with the press point, so a move event at the same pixel is ignored
            // in MouseMove and changes no depth.
            dragTrail.assign(1, {x, y});
            out.bRepaint = true;
        }
        break;
    default: break;
    }
    return out;
}

MouseOutcome DealDeepEditor::LeftUp()
{
    MouseOutcome out;
    if (!IsOpen())
        return out;
    if (state == MouseState::RangeDone) {
        state = MouseState::Idle;
        strPrompt.clear();
        // The range is judged at the release, after the state has left the range mode. Picks 12
        // and 40 open the sampling dialog; 40 and 12, or the same record twice, give the order
        // message.
        if (range.nRangeStart < range.nRangeEnd)
            out.bOpenSamplingForRange = true;
        else
            out.strMessage = text(deal_deep_text::kRangeOrder);
    } else if (state == MouseState::RangeStart || state == MouseState::RangeEnd) {
        strPrompt = text(state == MouseState::RangeStart ? deal_deep_text::kRangeStartPrompt
                                                         : deal_deep_text::kRangeEndPrompt);
    } else if (state == MouseState::DepthDrag) {
        state = MouseState::Idle;
        bModified = 1;
        nDragRecord = -1;
        dragTrail.clear();
        // While dragging, MouseMove only widens the summary; the full scan here narrows it again
        // when the old deepest or shallowest record was the one changed.
        RecordsChanged();
        out.bRepaint = true;
    }
    return out;
}

// A right press cancels the range or delete mode if one is on; only from Idle can it grab a
// sampling line.
MouseOutcome DealDeepEditor::RightDown(int x, int y)
{
    MouseOutcome out;
    if (!IsOpen())
        return out;
    switch (state) {
    case MouseState::RangeStart:
    case MouseState::RangeEnd:
    case MouseState::RangeDone:
        state = MouseState::Idle;
        strPrompt.clear();
        break;
    case MouseState::DeleteFirst:
    case MouseState::DeleteSecond:
        state = MouseState::Idle;
        bDeleteCornerSet = false;
        out.bRepaint = true;
        break;
    case MouseState::Idle: {
        const long picked = pickAt(x);
        if (picked < 0 || !workRecords[std::size_t(picked)].bSampled)
            break;
        int sx = 0, sy = 0;
        // Only the x of the line is needed, so any depth would do. A line drawn at x = 200 is
        // grabbed from 192 to 203.
        view.DataToScreen(workRecords[std::size_t(picked)].nTime, 0, sx, sy);
        if (x >= sx - kLineHitBefore && x <= sx + kLineHitAfter && y >= 0 && y <= view.LineBottom()) {
            state = MouseState::LineDrag;
            nLineStart = nLineCurrent = picked;
            out.bRepaint = true;
        }
        break;
    }
    default: break;
    }
    return out;
}

MouseOutcome DealDeepEditor::RightUp()
{
    MouseOutcome out;
    if (state != MouseState::LineDrag)
        return out;
    // Clear first, then set: when the line was dropped on its own record both indices are equal,
    // and the other order would lose the sample.
    workRecords[std::size_t(nLineStart)].bSampled = 0;
    workRecords[std::size_t(nLineCurrent)].bSampled = 1;
    state = MouseState::Idle;
    bModified = 1;
    nLineStart = nLineCurrent = -1;
    out.bRepaint = true;
    return out;
}

// Keeps the press point and the offsets of that moment; each move pans from these fixed values, so
// rounding does not add up over a long drag.
void DealDeepEditor::MiddleDown(int x, int y)
{
    bPanning = true;
    panPressX = x;
    panPressY = y;
    panOffsetX = view.nOffsetX;
    panOffsetY = view.nOffsetY;
}

long DealDeepEditor::lineCandidate(int x, int y) const
{
    std::int64_t t = 0;
    std::int32_t d = 0;
    view.ScreenToData(x, y, t, d);
    // The window: strictly between the samples before and after the dragged line's first record.
    std::size_t lo = std::size_t(nLineStart), hi = std::size_t(nLineStart) + 1;
    while (lo > 0 && !workRecords[lo - 1].bSampled)
        --lo;
    while (hi < workRecords.size() && !workRecords[hi].bSampled)
        ++hi;
    const auto begin = workRecords.begin() + long(lo), end = workRecords.begin() + long(hi);
    // The binary search relies on workRecords being in rising time order. A mouse time that
    // matches no record exactly gives -1, and the line stays at its last candidate.
    const auto it = std::lower_bound(begin, end, t, [](const DealDeepStruct& r, std::int64_t v) { return r.nTime < v; });
    if (it == end || it->nTime != t)
        return -1;
    int sx = 0, sy = 0;
    view.DataToScreen(it->nTime, 0, sx, sy);
    if (std::abs(x - sx) > kLineMoveHit || y < 0 || y > view.LineBottom())
        return -1;
    return long(it - workRecords.begin());
}

MouseOutcome DealDeepEditor::MouseMove(int x, int y)
{
    MouseOutcome out;
    if (!IsOpen())
        return out;
    // Panning comes before the state, so a drag in progress pauses while the middle button is
    // held.
    if (bPanning) {
        view.Pan(panPressX, panPressY, panOffsetX, panOffsetY, x, y);
        out.bRepaint = true;
        return out;
    }
    switch (state) {
    case MouseState::DeleteSecond:
        rubberX = x;
        rubberY = y;
        out.bRepaint = true;
        break;
    case MouseState::RangeStart: strPrompt = text(deal_deep_text::kRangeStartPrompt); break;
    case MouseState::RangeEnd: strPrompt = text(deal_deep_text::kRangeEndPrompt); break;
    case MouseState::RangeDone: strPrompt.clear(); break;
    case MouseState::LineDrag:
        if (const long candidate = lineCandidate(x, y); candidate >= 0 && candidate != nLineCurrent) {
            nLineCurrent = candidate;
            out.bRepaint = true;
        }
        break;
    case MouseState::DepthDrag:
        if (dragTrail.empty() || dragTrail.back() != std::make_pair(x, y)) {
            std::int64_t t = 0;
            std::int32_t d = 0;
            view.ScreenToData(x, y, t, d);
            // The record under the mouse is changed, not the one marked at the press, so a
            // sideways drag draws a new profile over several records.
            if (const long picked = pickAt(x); picked >= 0) {
                workRecords[std::size_t(picked)].nDepth = d;
                summary.nDeepest = std::max(summary.nDeepest, DrawnDepth(d));
                summary.nShallowest = std::min(summary.nShallowest, DrawnDepth(d));
            }
            dragTrail.emplace_back(x, y);
            out.bRepaint = true;
        }
        break;
    default: break;
    }
    return out;
}

// The area is stored even with no file open; NextZeroDepth also takes its corner from it.
void DealDeepEditor::PrepareDisplay(int width, int height)
{
    view.rcDraw = {0, 0, width, height};
    if (IsOpen())
        view.BuildDisplayLists(origRecords, workRecords, summary, lists);
}

std::string DealDeepEditor::DepthRangeText() const
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s:%.2f%s,%s:%.2f%s", "最深", summary.nDeepest / 100.0, "米", "最浅",
                  summary.nShallowest / 100.0, "米");
    return buf;
}

// Times in the view count from the first record in hundredths of a second; base turns them back
// into calendar date and clock time.
void DealDeepEditor::StatusTexts(int x, int y, std::string& date, std::string& time, std::string& depth) const
{
    std::int64_t t = 0;
    std::int32_t d = 0;
    view.ScreenToData(x, y, t, d);
    date = base.DateText(t);
    time = base.TimeText(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f%s", d / 100.0, "米");
    depth = buf;
}

void DealDeepEditor::RecordsChanged() { summary = SummariseDepths(workRecords); }

} // namespace postprocess
