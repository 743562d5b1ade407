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
    for (const CanopyKind kind : {kSevenCell, kNineCell})
        RecordOf(kind).savedBytes = EncodeDesignFile(kind, details, canopies);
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
    return record.worked && EncodeDesignFile(kind, details, canopies) != record.savedBytes;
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

bool CCanopyDesign::CommitStep(CanopyKind kind, const KindRecord &after, const StepWhat &what)
{
    KindRecord worked = after;
    worked.worked = true;
    if (!history.Commit(kind, canopies, details, RecordOf(kind), worked, what))
        return false;
    RecordOf(kind) = std::move(worked);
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
        outcome.recorded = CommitStep(kind, RecordOf(kind), {StepAction::Fill, kind, x, y, {}});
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
    return CommitStep(shownKind, RecordOf(shownKind), {StepAction::Clear, shownKind, -1, -1, {}});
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
    CommitStep(kind, {true, path, EncodeDesignFile(kind, details, canopies)},
               {StepAction::Open, kind, -1, -1, {}});
}

std::string CCanopyDesign::SaveBytes() const
{
    return EncodeDesignFile(shownKind, details, canopies);
}

void CCanopyDesign::Saved(CanopyKind kind, const std::string &path)
{
    if (IsKind(kind))
        RecordOf(kind) = {true, path, EncodeDesignFile(kind, details, canopies)};
}

bool CCanopyDesign::SetDetails(const OrderDetails &accepted)
{
    history.Begin(shownKind, canopies, details);
    details = accepted;
    return CommitStep(shownKind, RecordOf(shownKind), {StepAction::Details, shownKind, -1, -1, {}});
}

void CCanopyDesign::Recover(const RecoveryCopy &copy)
{
    SamplePalette();
    const CCanopySet white;
    OrderDetails empty;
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
        RecordOf(kind) = {copy.unsaved[k], copy.files[k], EncodeDesignFile(kind, empty, white)};
    }
    details = WithinDesignLimits(copy.details);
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
    DrawShownCanopy();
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
    DrawShownCanopy();
    return true;
}
