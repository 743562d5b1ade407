#pragma once

#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "model/CanopyDesign.h"
#include "support/ClientSeeds.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <string>

// The user's operations on the open design as a script the model's tests play, each made as the window
// makes it: a fill is a click on the fabric's swatch of the palette picture (the design needs one, see
// ShippedPalette), then one on the panel's seed of the shown kind.

// Picks the fabric from the palette picture and fills the panel of the shown kind with it; whether the
// fill made a step.
inline bool FillPanel(CCanopyDesign &design, const char *code, const char *panel)
{
    const PaletteColor &fabric = FabricPalette[FabricRow(code)];
    design.Click(fabric.sampleX, fabric.sampleY);
    const CCanopyView &view = *design.Canopies().View(design.ShownKind());
    const PanelRecord &p = view.Panel(RowNamed(view, panel));
    return design.Click(SeedX(p), SeedY(p)).recorded;
}

enum class Do { Fill, Clear, Open, Save, Options, Tab, Ribs, Mirror, Undo, Redo };
struct Op {
    Do what;
    std::string text = {}; // panel, file bytes, path or order name
    std::string code = {}; // fabric, the path of an Open, or the bytes a Save writes
    int value = 0;         // kind, or on/off
};
inline Op Fill(const char *panel, const char *code)
{
    return {Do::Fill, panel, code};
}
inline Op Clear()
{
    return {Do::Clear};
}
inline Op Open(const std::string &bytes, const char *path = "design.txt")
{
    return {Do::Open, bytes, path};
}
// The shown kind saved under `path`: a Save whose file holds exactly `bytes`.
inline Op Save(const char *path, const std::string &bytes)
{
    return {Do::Save, path, bytes};
}
inline Op Options(const char *name)
{
    return {Do::Options, name};
}
inline Op Tab(CanopyKind kind)
{
    return {Do::Tab, {}, {}, kind};
}
inline Op Ribs(bool on)
{
    return {Do::Ribs, {}, {}, on};
}
inline Op Mirror(bool on)
{
    return {Do::Mirror, {}, {}, on};
}
inline Op Undo()
{
    return {Do::Undo};
}
inline Op Redo()
{
    return {Do::Redo};
}

// What playing an operation did: the design took it (an Open read its bytes, an Undo or Redo had a
// step to take), and it made a new step in the history.
struct Played {
    bool taken = true;
    bool recorded = false;
};

inline Played Play(CCanopyDesign &design, const Op &op)
{
    switch (op.what) {
    case Do::Fill:
        return {true, FillPanel(design, op.code.c_str(), op.text.c_str())};
    case Do::Clear:
        return {true, design.Clear()};
    case Do::Open: {
        const std::size_t undoable = design.History().UndoCount();
        const bool opened = design.Open(op.text, op.code) >= 0;
        return {opened, opened && design.History().UndoCount() != undoable};
    }
    case Do::Save:
        EXPECT_EQ(design.SaveBytes(), op.code) << "the file a Save writes";
        design.Saved(design.ShownKind(), op.text);
        return {};
    case Do::Options: {
        OrderDetails details = design.Details();
        details.name = op.text;
        return {true, design.SetDetails(details)};
    }
    case Do::Tab:
        design.ShowKind(op.value);
        return {};
    case Do::Ribs:
        design.SetMatchRibs(op.value != 0);
        return {};
    case Do::Mirror:
        design.SetMirror(op.value != 0);
        return {};
    case Do::Undo:
        return {design.Undo(), false};
    case Do::Redo:
        return {design.Redo(), false};
    }
    return {false, false};
}
