#pragma once

#include "canopy/Colour.h"
#include "disk/ProcessIdentity.h"
#include "order/OrderDetails.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCanopyDesign;

// What a run keeps on disk while its design holds unsaved work, so that a later run can bring it back
// after a crash: both kinds' colours, the order details as one value (list positions included) and
// which kinds held unsaved work, with the process that wrote it.
struct RecoveryCopy {
    ProcessIdentity owner;
    CanopyKind shownKind = kSevenCell;
    std::array<bool, 2> unsaved{};
    OrderDetails details;
    // Each kind's panel colours in the order of its panel table.
    std::array<std::vector<COLORREF>, 2> colours;

    bool operator==(const RecoveryCopy &) const = default;
};

// The copy of the open design as `owner` keeps it.
RecoveryCopy CopyOfDesign(const CCanopyDesign &design, const ProcessIdentity &owner);

// The bytes of a copy: a few ASCII lines (a version line, the owner, the shown kind, the unsaved kinds,
// the list positions), each text of the details as its length on a line and then its bytes as held,
// each kind's colours as hexadecimal values on one line, and an end line. Lengths rather than line
// ends carry the texts, so every byte comes back, line breaks and all.
std::string EncodeRecoveryCopy(const RecoveryCopy &copy);

// The copy those bytes hold; nothing when they are not exactly of that form, cut short, of another
// version, or with another number of panels than the kinds have.
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::string_view bytes);
