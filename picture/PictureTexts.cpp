#include "picture/PictureTexts.h"

#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"

#include <sstream>

std::vector<PictureText> DesignPictureTexts(CanopyKind kind, const CCanopySet &canopies)
{
    const char *kindLine = DesignKindLine(kind);
    if (kindLine == nullptr)
        return {};
    std::ostringstream section;
    canopies.WriteColors(kind, section);
    std::string panels = std::move(section).str();
    // The section opens with the empty line that parts it from the comment in a file, and ends with
    // the slider row's line end.
    if (panels.starts_with('\n'))
        panels.erase(0, 1);
    if (panels.ends_with('\n'))
        panels.pop_back();
    return {{"Canopy", kindLine}, {"Panels", std::move(panels)}};
}
