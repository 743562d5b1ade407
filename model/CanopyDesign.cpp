#include "model/CanopyDesign.h"

#include "canopy/FabricPalette.h"
#include "designfile/DesignFile.h"
#include "disk/DesignDisk.h"
#include "model/ClientLayout.h"
#include "model/ClientPainting.h"
#include "model/WindowColours.h"
#include "picture/BitmapFile.h"

#include <istream>
#include <sstream>

namespace {

constexpr Rect kWholeClient{0, 0, kClientWidth, kClientHeight};

} // namespace

CCanopyDesign::CCanopyDesign()
    : surface(kClientWidth, kClientHeight), paletteDC(kPaletteBitmapWidth, kPaletteBitmapHeight)
{
    details.linesIndex = -1;
    details.linksIndex = -1;
    // What a fresh program would save: white canopies and empty details.
    FollowDetails();
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        RefindFabrics(kind);
        RecordOf(kind).savedDetails = detailsBytes;
        RecordOf(kind).savedFabrics = fabrics[static_cast<std::size_t>(kind)].rows;
        Recount(kind);
    }
    paletteDC.FillRect({0, 0, paletteDC.Width(), paletteDC.Height()}, kWhite);
    Repaint(true);
}

bool CCanopyDesign::SetPalettePicture(std::string_view bmp)
{
    return SetPalettePicture(DecodeBitmapFile(bmp));
}

bool CCanopyDesign::SetPalettePicture(const BitmapFile &file)
{
    paletteDC.FillRect({0, 0, paletteDC.Width(), paletteDC.Height()}, kWhite);
    palettePicture = file.result == BitmapFile::Result::Read;
    if (palettePicture)
        paletteDC.BitBlt(0, 0, file.picture.Width(), file.picture.Height(), file.picture, 0, 0);
    DrawPalette();
    return palettePicture;
}

Rect CCanopyDesign::TakeDirty()
{
    const Rect taken = dirty;
    dirty = {};
    return taken;
}

void CCanopyDesign::Repaint(bool erase)
{
    if (erase)
        surface.FillRect(kWholeClient, kWindowColour);
    DrawSwatch();
    DrawEdge(surface, kLegendRect, EdgeStyle::Etched);
    DrawPalette();
    DrawShownCanopy();
    Damage(kWholeClient);
}

void CCanopyDesign::DrawShownCanopy()
{
    // A view drawn from its table is drawn over whatever the area holds, so the area is erased first;
    // a view that is up to date copies its picture, the frame included, over all of it.
    if (const CCanopyView *view = canopies.View(shownKind); view && view->IsDirty())
        EraseDrawingArea(surface);
    canopies.DrawCanopy(surface, shownKind, kOriginX, kOriginY);
    Damage(kDrawRect);
}

void CCanopyDesign::DrawSwatch()
{
    surface.FillRect(kSwatchRect, colourInHand);
    DrawEdge(surface, kSwatchRect, EdgeStyle::Etched);
    Damage(kSwatchRect);
}

void CCanopyDesign::DrawPalette()
{
    surface.BitBlt(kPaletteRect.left, kPaletteRect.top, kPaletteRect.right - kPaletteRect.left,
                   kPaletteRect.bottom - kPaletteRect.top, paletteDC, 0, 0);
    Damage(kPaletteRect);
}

const CPanelMap &CCanopyDesign::PanelMap(CanopyKind kind)
{
    std::optional<CPanelMap> &map = panelMaps[kind == kNineCell ? 1 : 0];
    if (!map)
        map.emplace(kind == kNineCell ? kNineCell : kSevenCell, kOriginX, kOriginY);
    return *map;
}

const std::string &CCanopyDesign::FilePath(CanopyKind kind) const
{
    static const std::string none;
    return IsKind(kind) ? RecordOf(kind).path : none;
}

bool CCanopyDesign::HoldsUnsavedWork(CanopyKind kind) const
{
    if (!IsKind(kind))
        return false;
    const KindRecord &record = RecordOf(kind);
    if (!record.worked)
        return false;
    FollowPalette();
    return fabrics[static_cast<std::size_t>(kind)].differing > 0 || detailsBytes != record.savedDetails;
}

std::int8_t CCanopyDesign::FabricOf(COLORREF colour)
{
    // The row whose code a Save writes for the colour; the codes of the rows are all different.
    const int found = FindPaletteIndex(colour);
    return static_cast<std::int8_t>(found < 0 ? 0 : found);
}

void CCanopyDesign::FollowPalette() const
{
    bool same = true;
    for (int row = 0; row < kPaletteRows; ++row)
        same = same && paletteSeen[static_cast<std::size_t>(row)] == FabricPalette[row].colour;
    if (same)
        return;
    for (const CanopyKind kind : {kSevenCell, kNineCell})
        RefindFabrics(kind);
}

void CCanopyDesign::RefindFabrics(CanopyKind kind) const
{
    for (int row = 0; row < kPaletteRows; ++row)
        paletteSeen[static_cast<std::size_t>(row)] = FabricPalette[row].colour;
    const CCanopyView &view = *canopies.View(kind);
    std::vector<std::int8_t> &rows = fabrics[static_cast<std::size_t>(kind)].rows;
    rows.resize(static_cast<std::size_t>(view.PanelCount()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = FabricOf(view.Panel(static_cast<int>(row)).colour);
    Recount(kind);
}

void CCanopyDesign::Recount(CanopyKind kind) const
{
    Fabrics &state = fabrics[static_cast<std::size_t>(kind)];
    const std::vector<std::int8_t> &saved = RecordOf(kind).savedFabrics;
    state.differing = 0;
    for (std::size_t row = 0; row < state.rows.size(); ++row)
        state.differing += row >= saved.size() || saved[row] != state.rows[row];
    state.differing += saved.size() > state.rows.size();
}

void CCanopyDesign::FollowColours(CanopyKind kind, const CViewChange *change)
{
    if (!change)
        return;
    FollowPalette();
    Fabrics &state = fabrics[static_cast<std::size_t>(kind)];
    const std::vector<std::int8_t> &saved = RecordOf(kind).savedFabrics;
    const CCanopyView &view = *canopies.View(kind);
    for (const CViewChange::ColourChange &c : change->Colours()) {
        const auto row = static_cast<std::size_t>(c.row);
        const std::int8_t now = FabricOf(view.Panel(c.row).colour);
        if (row >= state.rows.size() || now == state.rows[row])
            continue;
        const bool wasSaved = row < saved.size() && saved[row] == state.rows[row];
        const bool isSaved = row < saved.size() && saved[row] == now;
        state.rows[row] = now;
        state.differing += static_cast<int>(wasSaved) - static_cast<int>(isSaved);
    }
}

void CCanopyDesign::FollowDetails()
{
    if (detailsBytesValid && detailsBytesOf == details)
        return;
    detailsBytes = EncodeDesignDetails(details);
    detailsBytesOf = details;
    detailsBytesValid = true;
}

KindRecord CCanopyDesign::SavedNow(CanopyKind kind, const std::string &path)
{
    FollowDetails();
    FollowPalette();
    return {true, path, detailsBytes, fabrics[static_cast<std::size_t>(kind)].rows};
}

std::vector<CanopyKind> CCanopyDesign::UnsavedKinds() const
{
    std::vector<CanopyKind> kinds;
    for (const CanopyKind kind : {shownKind, 1 - shownKind})
        if (HoldsUnsavedWork(kind))
            kinds.push_back(kind);
    return kinds;
}

void CCanopyDesign::SamplePalette()
{
    if (paletteSampled)
        return;
    if (palettePicture)
        SamplePaletteColours([this](int x, int y) { return surface.GetPixel(x, y); });
    paletteSampled = true;
}

bool CCanopyDesign::CommitStep(CanopyKind kind, const StepWhat &what, KindRecord *file)
{
    // A step that keeps the kind's file hands the history its record as it is: the history keeps a
    // record only when its file changed, and a step always leaves the kind worked on.
    KindRecord &record = RecordOf(kind);
    if (!history.Commit(kind, canopies, details, record, file ? *file : record, what))
        return false;
    if (file)
        record = std::move(*file);
    record.worked = true;
    FollowColours(kind, history.UndoChange());
    if (file)
        Recount(kind);
    return true;
}

ClickOutcome CCanopyDesign::Click(int x, int y)
{
    SamplePalette();
    const CanopyKind kind = shownKind;
    const bool onCanopy = x > kDrawRect.left && ClickInside(kDrawRect, x, y);
    if (onCanopy)
        history.Begin(kind, canopies, details);
    ClickOutcome outcome = ClickClientArea(canopies, kind, surface, x, y, colourInHand, matchRibs,
                                           {mirror ? &PanelMap(kind) : nullptr});
    if (outcome.filled) {
        Damage(kDrawRect);
        outcome.recorded = CommitStep(kind, {StepAction::Fill, kind, x, y, {}});
    }
    if (outcome.onPalette)
        PickColour(outcome.colour);
    return outcome;
}

void CCanopyDesign::PickColour(COLORREF colour)
{
    colourInHand = colour;
    DrawSwatch();
}

void CCanopyDesign::ShowKind(CanopyKind kind)
{
    if (!IsKind(kind))
        return;
    shownKind = kind;
    DrawShownCanopy();
}

bool CCanopyDesign::Clear()
{
    history.Begin(shownKind, canopies, details);
    canopies.ResetColors(shownKind);
    DrawShownCanopy();
    return CommitStep(shownKind, {StepAction::Clear, shownKind, -1, -1, {}});
}

CanopyKind CCanopyDesign::Open(std::istream &in, const std::string &path)
{
    SamplePalette();
    // Read apart, so a stream that breaks off changes nothing; a line without its prefix keeps the value
    // shown before, as the reader keeps it.
    OrderDetails read = details;
    CCanopySet colours;
    const CanopyKind kind = ReadDesignFile(in, read, colours);
    if (kind < 0 || in.bad())
        return -1;
    Load(kind, read, colours, path);
    return kind;
}

CanopyKind CCanopyDesign::Open(std::string_view bytes, const std::string &path)
{
    std::istringstream in{std::string(bytes), std::ios::binary};
    return Open(in, path);
}

FileError CCanopyDesign::OpenFile(DesignDisk &disk, const std::string &path)
{
    SamplePalette();
    OrderDetails read = details;
    CCanopySet colours;
    CanopyKind kind = -1;
    if (const FileError error = disk.Open(path, read, colours, kind))
        return error;
    Load(kind, read, colours, path);
    return {};
}

void CCanopyDesign::Load(CanopyKind kind, const OrderDetails &readDetails, const CCanopySet &read,
                         const std::string &path)
{
    CCanopyView *view = canopies.View(kind);
    const CCanopyView *from = read.View(kind);
    if (!view || !from)
        return;
    history.Begin(kind, canopies, details);
    for (int row = 0; row < view->PanelCount(); ++row)
        view->SetPanelColour(row, from->Panel(row).colour);
    view->MarkDirty();
    details = readDetails;
    shownKind = kind;
    DrawShownCanopy();
    // The new record holds what a Save would write now, so the fabrics are found for every panel.
    RefindFabrics(kind);
    KindRecord opened = SavedNow(kind, path);
    CommitStep(kind, {StepAction::Open, kind, -1, -1, {}}, &opened);
}

std::string CCanopyDesign::SaveBytes() const
{
    return EncodeDesignFile(shownKind, details, canopies);
}

void CCanopyDesign::Saved(CanopyKind kind, const std::string &path)
{
    if (!IsKind(kind))
        return;
    RecordOf(kind) = SavedNow(kind, path);
    Recount(kind);
}

bool CCanopyDesign::SetDetails(const OrderDetails &accepted)
{
    history.Begin(shownKind, canopies, details);
    details = accepted;
    FollowDetails();
    return CommitStep(shownKind, {StepAction::Details, shownKind, -1, -1, {}});
}

void CCanopyDesign::Recover(const RecoveryCopy &copy)
{
    SamplePalette();
    const std::string emptyDetails = EncodeDesignDetails(OrderDetails());
    for (const CanopyKind kind : {kSevenCell, kNineCell}) {
        const auto k = static_cast<std::size_t>(kind);
        CCanopyView &view = *canopies.View(kind);
        const std::vector<COLORREF> &colours = copy.colours[k];
        for (int row = 0; row < view.PanelCount(); ++row) {
            const COLORREF colour = static_cast<std::size_t>(row) < colours.size()
                                        ? colours[static_cast<std::size_t>(row)]
                                        : kWhite;
            // The fabric a Save names for it, so the panel reopens as it is shown.
            const int fabric = FindPaletteIndex(colour);
            view.SetPanelColour(row, FabricPalette[fabric < 0 ? 0 : fabric].colour);
        }
        view.MarkDirty();
        RecordOf(kind) = {
            copy.unsaved[k], copy.files[k], emptyDetails,
            std::vector<std::int8_t>(static_cast<std::size_t>(view.PanelCount()), FabricOf(kWhite))};
    }
    details = WithinDesignLimits(copy.details);
    FollowDetails();
    for (const CanopyKind kind : {kSevenCell, kNineCell})
        RefindFabrics(kind);
    history = CDesignHistory();
    shownKind = IsKind(copy.shownKind) ? copy.shownKind : kSevenCell;
    DrawShownCanopy();
}

std::optional<CCanopyDesign::StepName> CCanopyDesign::UndoName()
{
    return NameOf(history.UndoStep());
}

std::optional<CCanopyDesign::StepName> CCanopyDesign::RedoName()
{
    return NameOf(history.RedoStep());
}

std::optional<CCanopyDesign::StepName> CCanopyDesign::NameOf(const std::optional<StepWhat> &what)
{
    if (!what)
        return std::nullopt;
    StepName name{what->action, what->kind, -1, what->path};
    if (what->action == StepAction::Fill && IsKind(what->kind))
        name.panel = PanelMap(what->kind).PanelAt(what->x, what->y);
    return name;
}

bool CCanopyDesign::Undo()
{
    const CanopyKind kind = history.UndoKind();
    if (!IsKind(kind))
        return false;
    if (kind != shownKind)
        ShowKind(kind);
    history.Undo(canopies, details, RecordOf(kind));
    AfterUndoOrRedo(kind, history.RedoChange());
    return true;
}

bool CCanopyDesign::Redo()
{
    const CanopyKind kind = history.RedoKind();
    if (!IsKind(kind))
        return false;
    if (kind != shownKind)
        ShowKind(kind);
    history.Redo(canopies, details, RecordOf(kind));
    AfterUndoOrRedo(kind, history.UndoChange());
    return true;
}

void CCanopyDesign::AfterUndoOrRedo(CanopyKind kind, const CViewChange *applied)
{
    FollowColours(kind, applied);
    FollowDetails();
    // An Open taken back or made again brings back the record of another file.
    Recount(kind);
    DrawShownCanopy();
}
