#pragma once

#include "canopy/Colour.h"
#include "order/OrderDetails.h"

#include <iosfwd>
#include <string>
#include <string_view>

class CCanopySet;

// The reader takes at most this many comment characters, whatever count the file states.
inline constexpr int kMaxCommentLength = 255;

// The first line of a design file of `kind`, "7-cell canopy" or "9-cell canopy"; null for any other kind.
const char *DesignKindLine(CanopyKind kind);

// Writes a whole design file of `kind`: the kind line, the four value lines, the counted comment and the
// panel section of that kind, as the bytes on disk (every line end CR LF; a comment's own CR LF lands
// as CR CR LF). `out` should be binary. A kind other than 0 and 1 writes nothing and sets failbit; a
// sink that refuses bytes sets badbit.
void WriteDesignFile(std::ostream &out, CanopyKind kind, const OrderDetails &details,
                     const CCanopySet &canopies);

// Reads a design file from its bytes on disk (`in` should be binary). Returns the kind named by line 1,
// or -1 when it names none; then nothing is changed. Otherwise each value line that carries its prefix
// sets its field, the comment is set when line 6 carries "Comment:", and the panels of that kind are
// reset and read; linesIndex, linksIndex and the other kind are never touched.
CanopyKind ReadDesignFile(std::istream &in, OrderDetails &details, CCanopySet &canopies);

// The same on byte strings.
std::string EncodeDesignFile(CanopyKind kind, const OrderDetails &details, const CCanopySet &canopies);
// The bytes a design file holds between its kind line and its panel section, as WriteDesignFile writes
// them. The panel section of a kind always has the same length, so two files of one kind are the same
// bytes exactly when these are and every panel has the same code.
std::string EncodeDesignDetails(const OrderDetails &details);
CanopyKind DecodeDesignFile(std::string_view bytes, OrderDetails &details, CCanopySet &canopies);
