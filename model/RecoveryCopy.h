#pragma once

#include "canopy/Colour.h"
#include "disk/ProcessIdentity.h"
#include "order/OrderDetails.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCanopyDesign;

// What a run keeps on disk while its design holds unsaved work, so that a later run can bring it back
// after a crash: both kinds' colours, the order details as one value (list positions included) and
// which kinds held unsaved work and the file each kind last saved or opened, with the process that
// wrote it and when.
struct RecoveryCopy {
    ProcessIdentity owner;
    // Seconds after the epoch at which the copy was written; 0 in a copy of the first version, which
    // does not tell.
    std::int64_t written = 0;
    CanopyKind shownKind = kSevenCell;
    std::array<bool, 2> unsaved{};
    // Each kind's file of its last Save or Open, as the design held it; empty when it had none.
    std::array<std::string, 2> files;
    OrderDetails details;
    // Each kind's panel colours in the order of its panel table.
    std::array<std::vector<COLORREF>, 2> colours;

    bool operator==(const RecoveryCopy &) const = default;
};

// The copy of the open design as `owner` keeps it, written at `written` (seconds after the epoch).
RecoveryCopy CopyOfDesign(const CCanopyDesign &design, const ProcessIdentity &owner,
                          std::int64_t written = 0);

// The bytes of a copy: a few ASCII lines (a version line, the owner, the time it was written, the shown
// kind, the unsaved kinds, the list positions), each kind's file and each text of the details as its
// length on a line and then its bytes as held, each kind's colours as hexadecimal values on one line,
// and an end line. Lengths rather than line ends carry the texts, so every byte comes back, line breaks
// and all.
std::string EncodeRecoveryCopy(const RecoveryCopy &copy);

// The copy those bytes hold; nothing when they are not exactly of that form, cut short, of a version
// other than the two this program wrote, with a file name holding a NUL byte, or with another number of
// panels than the kinds have. A copy of the first version has neither files nor a time.
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::string_view bytes);

// The order details cut to what a design file carries and its reader reads back the same: each value
// line (name, size, links, lines) ends at its first line break and within the reader's 254 characters
// with its prefix, and the comment within the 255 characters the reader takes. The list positions,
// which no design file holds, stay (the order-details dialog takes one outside its list as none), and
// the dialog's typing limits are not applied: a design opened from a file may hold longer texts, and a
// copy brings them back as they were.
OrderDetails WithinDesignLimits(const OrderDetails &details);
