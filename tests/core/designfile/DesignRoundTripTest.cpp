#include "designfile/DesignFile.h"
#include "engine/CanopySet.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelLookup.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

struct RoundTripCase {
    const char *what;
    OrderDetails details;
};

OrderDetails Details(std::string name, std::string size, std::string links, std::string lines,
                     std::string comment)
{
    OrderDetails d;
    d.name = std::move(name);
    d.size = std::move(size);
    d.links = std::move(links);
    d.lines = std::move(lines);
    d.comment = std::move(comment);
    return d;
}

std::string LongComment()
{
    // 255 characters with line breaks, a lone CR and one ending the text.
    std::string comment;
    while (comment.size() < 250)
        comment += "line\r\n";
    comment.resize(250);
    comment += "a\rb\r\n";
    return comment;
}

class DesignRoundTripTest : public ::testing::TestWithParam<CanopyKind>
{
protected:
    PaletteSnapshot palette;
};

TEST_P(DesignRoundTripTest, SaveThenOpenRestoresTheDesign)
{
    const CanopyKind kind = GetParam();
    const RoundTripCase cases[] = {
        {"typical", Details("TOVRILA ", "190", "Softlink", "Microline 825 ", "ab\r\ncd")},
        {"all empty", Details("", "", "", "", "")},
        {"trailing blanks and breaks",
         Details("  ", "17 ", "4\" links ", "Vectran 500 ", "\r\n\r\nend \r\n")},
        {"Windows-1251 bytes", Details("\xCC\xCE\xC9", "1\xB9", "\xEB\xE8\xED\xEA\xE8", "\xF1\xF2\xF0",
                                       "\xEF\xF0\xE8\xE2\xE5\xF2\r\n\xEF\xEE\xEA\xE0")},
        {"longest that fit", Details(std::string(248, 'N'), std::string(248, '9'), std::string(247, 'K'),
                                     std::string(247, 'L'), LongComment())},
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.what);
        CCanopySet saved;
        CCanopyView &view = *saved.View(kind);
        for (int row = 0; row < view.PanelCount(); ++row)
            view.SetPanelColour(row, FabricPalette[(row * 7) % kPaletteRows].colour);
        const int last = view.PanelCount() - 1;
        view.SetPanelColour(last, MakeColour(0, 0, 0)); // no fabric: saved as "BBY"

        std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
        WriteDesignFile(file, kind, c.details, saved);
        ASSERT_TRUE(file.good());

        CCanopySet opened;
        OrderDetails details;
        EXPECT_EQ(ReadDesignFile(file, details, opened), kind);
        EXPECT_EQ(details.name, c.details.name);
        EXPECT_EQ(details.size, c.details.size);
        EXPECT_EQ(details.links, c.details.links);
        EXPECT_EQ(details.lines, c.details.lines);
        EXPECT_EQ(details.comment, c.details.comment);
        EXPECT_EQ(details.linesIndex, -1);
        EXPECT_EQ(details.linksIndex, -1);

        const CCanopyView &back = *opened.View(kind);
        for (int row = 0; row < last; ++row)
            EXPECT_EQ(back.Panel(row).colour, view.Panel(row).colour) << back.Panel(row).name;
        EXPECT_EQ(back.Panel(last).colour, FabricPalette[0].colour);
        EXPECT_EQ(ColouredPanels(*opened.View(1 - kind)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DesignRoundTripTest, ::testing::Values(kSevenCell, kNineCell),
                         [](const ::testing::TestParamInfo<CanopyKind> &info) {
                             return info.param == kSevenCell ? std::string("SevenCell")
                                                             : std::string("NineCell");
                         });

TEST(DesignRoundTrip, SampledPaletteCodesComeBackAsTheSampledColours)
{
    PaletteSnapshot palette;
    // The colours the supplied palette picture shows, as after sampling.
    FabricPalette[0].colour = MakeColour(49, 0, 99);
    FabricPalette[13].colour = MakeColour(1, 141, 215);
    FabricPalette[19].colour = MakeColour(239, 48, 0);

    CCanopySet saved;
    SetColourNamed(*saved.View(kSevenCell), "1T", MakeColour(49, 0, 99));
    SetColourNamed(*saved.View(kSevenCell), "2T", MakeColour(5, 150, 210)); // within 15 of turquoise
    SetColourNamed(*saved.View(kSevenCell), "3T", MakeColour(239, 48, 0));

    CCanopySet opened;
    OrderDetails details;
    EXPECT_EQ(DecodeDesignFile(EncodeDesignFile(kSevenCell, details, saved), details, opened), kSevenCell);
    EXPECT_EQ(ColouredPanels(*opened.View(kSevenCell)), "1T=BBY 2T=TUR 3T=ORN");
    EXPECT_EQ(ColourNamed(*opened.View(kSevenCell), "2T"), MakeColour(1, 141, 215));
}

} // namespace
