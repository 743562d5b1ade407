#pragma once

#include "canopy/FabricPalette.h"
#include "disk/FileErrorReason.h"
#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "engine/RasterSurface.h"
#include "model/ClickRules.h"
#include "model/DesignHistory.h"
#include "model/RecoveryCopy.h"
#include "order/OrderDetails.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DesignDisk;
struct BitmapFile;

// The open design the user works on: both canopy kinds, the order details, the colour in hand, the
// ribs and mirror flags, one history, what each kind last saved or opened, and the client surface on
// which it draws everything the main window shows but its texts: the window colour, the frames, the
// swatch, the palette picture and the canopy of the shown kind. Every operation leaves the surface
// showing the design, so nothing waits on a paint; the window adds its texts, the command line prints
// and exports, and tests read the surface and the bytes a Save would write.
class CCanopyDesign
{
public:
    CCanopyDesign();
    CCanopyDesign(const CCanopyDesign &) = delete;
    CCanopyDesign &operator=(const CCanopyDesign &) = delete;

    // The palette picture, as the bytes of its 24-bit BMP file; its left 285 columns are shown. False,
    // and the palette left white, when the bytes are no such picture.
    bool SetPalettePicture(std::string_view bmp);
    // The same picture decoded once, for a run that opens many designs.
    bool SetPalettePicture(const BitmapFile &decoded);

    // What the window shows.
    CanopyKind ShownKind() const { return shownKind; }
    const RasterSurface &Surface() const { return surface; }
    // The window draws its texts on the surface itself.
    RasterSurface &Surface() { return surface; }
    // The part of the surface drawn since the last call.
    Rect TakeDirty();
    // Draws every area of the surface anew: the swatch, the frames, the palette picture and the canopy,
    // over the window colour everywhere else when `erase` (as after an erase of the whole client area).
    void Repaint(bool erase);

    const CCanopySet &Canopies() const { return canopies; }
    const OrderDetails &Details() const { return details; }
    COLORREF ColourInHand() const { return colourInHand; }
    bool MatchRibs() const { return matchRibs; }
    bool Mirror() const { return mirror; }
    bool PaletteSampled() const { return paletteSampled; }
    const CDesignHistory &History() const { return history; }
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }
    // What Undo or Redo would take back or make again, for the window to name; a fill names the panel
    // row it was clicked on (-1 where that is none), looked up in the kind's panel map.
    struct StepName {
        StepAction action = StepAction::Fill;
        CanopyKind kind = -1;
        int panel = -1;
        std::string path;
    };
    std::optional<StepName> UndoName();
    std::optional<StepName> RedoName();
    // Which panel each pixel of the kind's drawing belongs to; made the first time it is asked for.
    const CPanelMap &PanelMap(CanopyKind kind);

    // The file of the kind's last Save or Open, as it was given; empty when there is none.
    const std::string &FilePath(CanopyKind kind) const;
    // The kind's colours or the order details differ from what its last Save wrote or its last Open read
    // (at first: a white canopy and empty details), and the user worked on that kind: a step was made
    // on it, or it was saved or opened.
    bool HoldsUnsavedWork(CanopyKind kind) const;
    // The kinds that hold unsaved work, the shown kind first.
    std::vector<CanopyKind> UnsavedKinds() const;

    // The user's operations.
    // Reads the twenty fabric colours off the palette picture on the surface, once; with no picture set
    // the default colours stay.
    void SamplePalette();
    // A left-button release at the client pixel: a fill of the shown canopy, a step when it changed
    // anything, or a pick from the palette. The palette is sampled first.
    ClickOutcome Click(int x, int y);
    // The colour in hand, shown in the swatch.
    void PickColour(COLORREF colour);
    // The tab: the canopy of that kind is drawn. Any other kind changes nothing.
    void ShowKind(CanopyKind kind);
    void SetMatchRibs(bool on) { matchRibs = on; }
    void SetMirror(bool on) { mirror = on; }
    // Every panel of the shown kind white; false when that changed nothing, and then no step is made.
    bool Clear();
    // Reads a design file (its bytes on disk) as Open does, the palette sampled first: the kind it names
    // becomes the shown kind and `path` its file. -1 when the bytes are no design or the stream fails;
    // then nothing changes.
    CanopyKind Open(std::istream &in, const std::string &path);
    CanopyKind Open(std::string_view bytes, const std::string &path);
    // Opens the design file at `path` through `disk`, the one way the window, the command line and the
    // thumbnailer open a design: the palette sampled first, the file read apart and taken whole, as
    // Load takes it, only once it proved to be a design. On an error nothing changes.
    FileError OpenFile(DesignDisk &disk, const std::string &path);
    // Takes what a reader read from the file at `path`: the order details and the colours of `kind` in
    // `read`. The same step as Open.
    void Load(CanopyKind kind, const OrderDetails &readDetails, const CCanopySet &read,
              const std::string &path);
    // The bytes a Save of the shown kind writes.
    std::string SaveBytes() const;
    // The kind was written to `path`, as SaveBytes gave it while that kind was shown.
    void Saved(CanopyKind kind, const std::string &path);
    // The order details accepted in their dialog; false when they are the same, and then no step is made.
    bool SetDetails(const OrderDetails &accepted);
    // Takes back the last step, or makes again the last one taken back; a step made on the kind not shown
    // first shows its kind. False when there is none.
    bool Undo();
    bool Redo();
    // Takes the design a recovery copy holds, as a run that starts takes it, the palette sampled first:
    // both kinds' colours, the order details and the shown kind, each kind with the file the copy names.
    // A kind that held unsaved work holds it again, measured, as in a fresh run, against a white canopy
    // with empty details, and the other kind counts as not worked on. The history starts empty. What a
    // design file cannot carry is made what its Save and Open give: the texts within WithinDesignLimits,
    // each colour the fabric whose code a Save writes.
    void Recover(const RecoveryCopy &copy);

private:
    bool IsKind(CanopyKind kind) const { return kind == kSevenCell || kind == kNineCell; }
    KindRecord &RecordOf(CanopyKind kind) { return records[static_cast<std::size_t>(kind)]; }
    const KindRecord &RecordOf(CanopyKind kind) const { return records[static_cast<std::size_t>(kind)]; }
    void Damage(const Rect &rect) { dirty = UnionRect(dirty, rect); }
    void DrawShownCanopy();
    void DrawSwatch();
    void DrawPalette();
    // Ends a step begun on `kind`: the kind counts as worked on when the step was kept, and takes the
    // record `file` when there is one (an Open).
    bool CommitStep(CanopyKind kind, const StepWhat &what, KindRecord *file = nullptr);
    void AfterUndoOrRedo(CanopyKind kind, const CViewChange *applied);

    // What a Save would write now is followed from what each action changed, so that asking whether
    // work is unsaved does not write the file: the order details' bytes when they change, and each
    // panel's fabric row when its colour changes, with the count of panels whose row differs from the
    // kind's record. The rows depend on the palette's colours, which sampling may change at any time, so
    // they are found again whenever the palette differs from the one they were found with.
    static std::int8_t FabricOf(COLORREF colour);
    void FollowPalette() const;
    void RefindFabrics(CanopyKind kind) const;
    void Recount(CanopyKind kind) const;
    void FollowColours(CanopyKind kind, const CViewChange *change);
    void FollowDetails();
    // The record of a Save of `kind` to `path` made now.
    KindRecord SavedNow(CanopyKind kind, const std::string &path);
    std::optional<StepName> NameOf(const std::optional<StepWhat> &what);

    CCanopySet canopies;
    OrderDetails details;
    COLORREF colourInHand = kWhite;
    bool matchRibs = false;
    bool mirror = false;
    bool paletteSampled = false;
    bool palettePicture = false;
    CanopyKind shownKind = kSevenCell;
    CDesignHistory history;
    std::array<KindRecord, 2> records;
    struct Fabrics {
        std::vector<std::int8_t> rows;
        int differing = 0;
    };
    mutable std::array<Fabrics, 2> fabrics;
    mutable std::array<COLORREF, kPaletteRows> paletteSeen{};
    std::string detailsBytes;
    OrderDetails detailsBytesOf;
    bool detailsBytesValid = false;
    std::array<std::optional<CPanelMap>, 2> panelMaps;
    RasterSurface surface;
    // The palette picture as it is copied to the window, one white row below the picture included.
    RasterSurface paletteDC;
    Rect dirty;
};
