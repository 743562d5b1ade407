#pragma once

#include "engine/ViewChange.h"
#include "order/OrderDetails.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCanopySet;

// What the open design knows of one kind besides its colours: whether the user worked on it, and the
// file of its last Save or Open with what that Save wrote, or what a Save right after that Open would
// have written: the bytes between the kind line and the panel section, and each panel's fabric row,
// whose code the panel section names. Together they are those bytes, and compare in a fraction of
// the time it takes to write them.
struct KindRecord {
    bool worked = false;
    std::string path;
    std::string savedDetails;
    std::vector<std::int8_t> savedFabrics;
    bool operator==(const KindRecord &) const = default;
};

// Which of the user's actions a step was, for the window to name it in its Undo and Redo items.
enum class StepAction { Fill, Clear, Open, Details };

// What a step is, as Undo or Redo would apply it: the action, the kind it was made on, for a fill the
// client pixel that was clicked, and for an Open the file it read.
struct StepWhat {
    StepAction action = StepAction::Fill;
    CanopyKind kind = -1;
    int x = -1;
    int y = -1;
    std::string path;
};

// Undo and redo of the open design: one line of steps for both kinds, as a document keeps one undo
// stack. A step is one user action on a kind and remembers that kind: a click that filled (with
// everything the ribs rule or the mirror rule filled with it), Clear, an Open, the order details
// accepted in their dialog. It holds what the action changed and nothing else: runs of pixels of the
// kind's picture, the panel colours, the order details and the kind's record, each before and after,
// so undoing it gives back exactly the design and the picture it found. The order details are one value
// for both kinds, so each of their changes stands once in the line, in the order it was made.
//
// An action is recorded in two calls around it: Begin brings the history's copy of the view up to date
// (of both views when the kind is known only afterwards, as for Open), Commit compares the part of the
// picture the action wrote, and the colours, with that copy and keeps the step. The view's picture must
// be up to date at both calls.
class CDesignHistory
{
public:
    // The line keeps at least this many steps; the oldest is forgotten beyond it.
    static constexpr std::size_t kDepth = 1000;

    void Begin(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details);
    void BeginAnyKind(CCanopySet &canopies, const OrderDetails &details);
    // Records what changed on `kind` since Begin, with the kind's record before and after the action,
    // and drops the steps that could be redone. False, and nothing recorded, when nothing changed or no
    // Begin took that kind.
    // `what` says which action it was (its kind and path are taken from the step itself).
    bool Commit(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details, const KindRecord &before,
                const KindRecord &after, const StepWhat &what = {});

    bool CanUndo() const { return done > 0; }
    bool CanRedo() const { return done < steps.size(); }
    // The kind of the step that Undo or Redo would apply; -1 when there is none.
    CanopyKind UndoKind() const;
    CanopyKind RedoKind() const;
    // The step Undo or Redo would apply; nothing when there is none.
    std::optional<StepWhat> UndoStep() const;
    std::optional<StepWhat> RedoStep() const;
    // What the step that Undo or Redo would apply changes in its kind's view; null when there is none.
    const CViewChange *UndoChange() const { return CanUndo() ? &steps[done - 1].canopy : nullptr; }
    const CViewChange *RedoChange() const { return CanRedo() ? &steps[done].canopy : nullptr; }
    // Puts back the last step, or applies again the last one undone, to its kind's view, the details and
    // `record` (the record of that kind). False when there is none. A view that the step had found never
    // drawn is left dirty, to be drawn from its table again.
    bool Undo(CCanopySet &canopies, OrderDetails &details, KindRecord &record);
    bool Redo(CCanopySet &canopies, OrderDetails &details, KindRecord &record);

    std::size_t UndoCount() const { return done; }
    std::size_t StepCount() const { return steps.size(); }
    // Heap memory the steps hold.
    std::size_t Bytes() const;

private:
    struct DetailsChange {
        OrderDetails before;
        OrderDetails after;
    };
    struct FileChange {
        KindRecord before;
        KindRecord after;
    };
    struct Step {
        CanopyKind kind;
        CViewChange canopy;
        // Held apart as the record is: most steps keep the details, and a step in the line is small.
        std::unique_ptr<DetailsChange> details;
        // The record when more than whether the kind was worked on changed, as an Open changes it; held
        // apart, so a click's step does not carry its room.
        std::unique_ptr<FileChange> file;
        bool workedBefore;
        StepAction action = StepAction::Fill;
        // The clicked client pixel of a fill.
        std::int16_t x = -1;
        std::int16_t y = -1;
    };

    std::optional<StepWhat> WhatOf(const Step &step) const;

    void Apply(const Step &step, bool forward, CCanopySet &canopies, OrderDetails &details,
               KindRecord &record) const;

    std::deque<Step> steps;
    std::size_t done = 0; // steps[0, done) can be undone, steps[done, end) redone
    // Each view's picture and colours as the last Begin or Commit left them.
    std::array<CViewCopy, 2> copies;
    std::array<bool, 2> begun{};
    OrderDetails detailsBefore;
};
