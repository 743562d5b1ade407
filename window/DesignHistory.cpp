#include "window/DesignHistory.h"

#include "engine/CanopySet.h"

namespace {

std::size_t DetailsBytes(const OrderDetails &d)
{
    return d.name.capacity() + d.size.capacity() + d.lines.capacity() + d.links.capacity() +
           d.comment.capacity();
}

} // namespace

CDesignHistory::Track *CDesignHistory::TrackOf(CanopyKind kind)
{
    return kind == kSevenCell || kind == kNineCell ? &tracks[static_cast<std::size_t>(kind)] : nullptr;
}

const CDesignHistory::Track *CDesignHistory::TrackOf(CanopyKind kind) const
{
    return const_cast<CDesignHistory *>(this)->TrackOf(kind);
}

void CDesignHistory::Begin(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details)
{
    // Forgets a Begin that was never committed, so if the view is not found a later Commit returns
    // false.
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

bool CDesignHistory::Commit(CanopyKind kind, CCanopySet &canopies, const OrderDetails &details)
{
    Track *track = TrackOf(kind);
    if (!track || !begun[static_cast<std::size_t>(kind)])
        return false;
    begun = {};
    Step step{copies[static_cast<std::size_t>(kind)].Record(*canopies.View(kind)), std::nullopt};
    if (detailsBefore != details)
        step.details = DetailsChange{detailsBefore, details};
    if (step.canopy.Empty() && !step.details)
        return false;
    track->steps.erase(track->steps.begin() + static_cast<std::ptrdiff_t>(track->done), track->steps.end());
    track->steps.push_back(std::move(step));
    if (track->steps.size() > kDepth)
        track->steps.pop_front();
    track->done = track->steps.size();
    return true;
}

bool CDesignHistory::CanUndo(CanopyKind kind) const
{
    const Track *track = TrackOf(kind);
    return track && track->done > 0;
}

bool CDesignHistory::CanRedo(CanopyKind kind) const
{
    const Track *track = TrackOf(kind);
    return track && track->done < track->steps.size();
}

bool CDesignHistory::Undo(CanopyKind kind, CCanopySet &canopies, OrderDetails &details)
{
    if (!CanUndo(kind))
        return false;
    Track &track = *TrackOf(kind);
    const Step &step = track.steps[--track.done];
    step.canopy.Undo(*canopies.View(kind));
    if (step.details)
        details = step.details->before;
    return true;
}

bool CDesignHistory::Redo(CanopyKind kind, CCanopySet &canopies, OrderDetails &details)
{
    if (!CanRedo(kind))
        return false;
    Track &track = *TrackOf(kind);
    const Step &step = track.steps[track.done++];
    step.canopy.Redo(*canopies.View(kind));
    if (step.details)
        details = step.details->after;
    return true;
}

std::size_t CDesignHistory::UndoCount(CanopyKind kind) const
{
    const Track *track = TrackOf(kind);
    return track ? track->done : 0;
}

std::size_t CDesignHistory::Bytes(CanopyKind kind) const
{
    const Track *track = TrackOf(kind);
    if (!track)
        return 0;
    std::size_t bytes = 0;
    for (const Step &step : track->steps) {
        bytes += sizeof step + step.canopy.Bytes();
        if (step.details)
            bytes += DetailsBytes(step.details->before) + DetailsBytes(step.details->after);
    }
    return bytes;
}
