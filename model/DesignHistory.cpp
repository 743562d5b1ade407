#include "model/DesignHistory.h"

#include "engine/CanopySet.h"

namespace {

std::size_t DetailsBytes(const OrderDetails &d)
{
    return d.name.capacity() + d.size.capacity() + d.lines.capacity() + d.links.capacity() +
           d.comment.capacity();
}

std::size_t RecordBytes(const KindRecord &r)
{
    return r.path.capacity() + r.savedDetails.capacity() + r.savedFabrics.capacity();
}

bool IsKind(CanopyKind kind)
{
    return kind == kSevenCell || kind == kNineCell;
}

} // namespace

void CDesignHistory::Begin(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details)
{
    begun = {};
    CCanopyView *view = canopies.View(kind);
    if (!view)
        return;
    copies[static_cast<std::size_t>(kind)].Follow(*view);
    begun[static_cast<std::size_t>(kind)] = true;
    detailsBefore = details;
}

void CDesignHistory::BeginAnyKind(CCanopySet &canopies, const OrderDetails &details)
{
    for (const CanopyKind kind : {kSevenCell, kNineCell})
        copies[static_cast<std::size_t>(kind)].Follow(*canopies.View(kind));
    begun = {true, true};
    detailsBefore = details;
}

bool CDesignHistory::Commit(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details,
                            const KindRecord &before, const KindRecord &after, const StepWhat &what)
{
    if (!IsKind(kind) || !begun[static_cast<std::size_t>(kind)])
        return false;
    begun = {};
    Step step{kind,
              copies[static_cast<std::size_t>(kind)].Record(*canopies.View(kind)),
              nullptr,
              nullptr,
              before.worked,
              what.action,
              static_cast<std::int16_t>(what.x),
              static_cast<std::int16_t>(what.y)};
    if (detailsBefore != details)
        step.details = std::make_unique<DetailsChange>(DetailsChange{detailsBefore, details});
    // A click hands the same record as both; only an Open or a Save changes it.
    if (&before != &after && (before.path != after.path || before.savedDetails != after.savedDetails ||
                              before.savedFabrics != after.savedFabrics))
        step.file = std::make_unique<FileChange>(FileChange{before, after});
    if (step.canopy.Empty() && !step.details && !step.file)
        return false;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(done), steps.end());
    steps.push_back(std::move(step));
    if (steps.size() > kDepth)
        steps.pop_front();
    done = steps.size();
    return true;
}

CanopyKind CDesignHistory::UndoKind() const
{
    return CanUndo() ? steps[done - 1].kind : -1;
}

CanopyKind CDesignHistory::RedoKind() const
{
    return CanRedo() ? steps[done].kind : -1;
}

std::optional<StepWhat> CDesignHistory::UndoStep() const
{
    return CanUndo() ? WhatOf(steps[done - 1]) : std::nullopt;
}

std::optional<StepWhat> CDesignHistory::RedoStep() const
{
    return CanRedo() ? WhatOf(steps[done]) : std::nullopt;
}

std::optional<StepWhat> CDesignHistory::WhatOf(const Step &step) const
{
    StepWhat what{step.action, step.kind, step.x, step.y, {}};
    if (step.action == StepAction::Open && step.file)
        what.path = step.file->after.path;
    return what;
}

void CDesignHistory::Apply(const Step &step, bool forward, CCanopySet &canopies, OrderDetails &details,
                           KindRecord &record) const
{
    if (forward)
        step.canopy.Redo(*canopies.View(step.kind));
    else
        step.canopy.Undo(*canopies.View(step.kind));
    if (step.details)
        details = forward ? step.details->after : step.details->before;
    if (step.file)
        record = forward ? step.file->after : step.file->before;
    // A step is the user's work on its kind; before the first one the kind was untouched, unless it was
    // saved or opened since.
    record.worked = forward || step.workedBefore || !record.path.empty();
}

bool CDesignHistory::Undo(CCanopySet &canopies, OrderDetails &details, KindRecord &record)
{
    if (!CanUndo())
        return false;
    Apply(steps[--done], false, canopies, details, record);
    return true;
}

bool CDesignHistory::Redo(CCanopySet &canopies, OrderDetails &details, KindRecord &record)
{
    if (!CanRedo())
        return false;
    Apply(steps[done++], true, canopies, details, record);
    return true;
}

std::size_t CDesignHistory::Bytes() const
{
    std::size_t bytes = 0;
    for (const Step &step : steps) {
        bytes += sizeof step + step.canopy.Bytes();
        if (step.details)
            bytes +=
                sizeof *step.details + DetailsBytes(step.details->before) + DetailsBytes(step.details->after);
        if (step.file)
            bytes += sizeof *step.file + RecordBytes(step.file->before) + RecordBytes(step.file->after);
    }
    return bytes;
}
