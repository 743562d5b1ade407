#pragma once

#include "engine/ViewChange.h"
#include "order/OrderDetails.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>

class CCanopySet;

// Undo and redo of the open design, one history per canopy kind. A step is one user action on a kind:
// a click that filled (with everything the ribs rule or the mirror rule filled with it), Clear, an Open
// that loaded the kind, the order details accepted in their dialog. A step holds what the action
// changed and nothing else: runs of pixels of the kind's picture, the panel colours and the order
// details, each before and after, so undoing it gives back exactly the design and the picture it found.
//
// An action is recorded in two calls around it: Begin brings the history's copy of the view up to date
// (of both views when the kind is known only afterwards, as for Open), Commit compares the part of the
// picture the action wrote, and the colours, with that copy and keeps the step. The view's picture must
// be up to date at both calls: an action that marks the view dirty is painted before it is committed.
class CDesignHistory
{
public:
    // Each kind keeps at least this many steps; the oldest is forgotten beyond it.
    static constexpr std::size_t kDepth = 1000;

    void Begin(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details);
    void BeginAnyKind(CCanopySet &canopies, const OrderDetails &details);
    // Records what changed on `kind` since Begin and drops that kind's redo steps. False, and nothing
    // recorded, when nothing changed or no Begin took that kind.
    bool Commit(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details);

    bool CanUndo(CanopyKind kind) const;
    bool CanRedo(CanopyKind kind) const;
    // Puts back the kind's last step, or applies again the last one undone. False when there is none.
    // A view that the step had found never drawn is left dirty, to be drawn from its table again.
    bool Undo(CanopyKind kind, CCanopySet &canopies, OrderDetails &details);
    bool Redo(CanopyKind kind, CCanopySet &canopies, OrderDetails &details);

    std::size_t UndoCount(CanopyKind kind) const;
    // Heap memory the kind's steps hold.
    std::size_t Bytes(CanopyKind kind) const;

private:
    struct DetailsChange {
        OrderDetails before;
        OrderDetails after;
    };
    struct Step {
        CViewChange canopy;
        std::optional<DetailsChange> details;
    };
    struct Track {
        std::deque<Step> steps;
        std::size_t done = 0; // steps[0, done) can be undone, steps[done, end) redone
    };

    Track *TrackOf(CanopyKind kind);
    const Track *TrackOf(CanopyKind kind) const;

    std::array<Track, 2> tracks;
    // Each view's picture and colours as the last Begin or Commit left them.
    std::array<CViewCopy, 2> copies;
    std::array<bool, 2> begun{};
    OrderDetails detailsBefore;
};
