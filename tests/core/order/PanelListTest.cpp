/*
 * Checks the list of panel colours that a canopy set prints by itself, without the rest of the
 * order form. A test colours panels through the view of one kind, calls PrintColors and searches
 * the recorded page for lines made of panel name, colon and fabric code. Most tests run for both
 * canopy kinds; the last ones check that one kind's design does not leak into the other's list and
 * that an unknown kind draws nothing.
 */
#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "support/PanelLookup.h"
#include "support/RecordingPage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Everything drawn that is not one of the five headers.
std::vector<std::string> PanelLines(const RecordingPage &page)
{
    std::vector<std::string> lines;
    for (const RecordingPage::Text &t : page.texts) {
        // Panel lines contain a colon and a blank, as in "1T: WHT"; the headers, such as "TOP
        // PANELS", have neither.
        if (t.text.find(": ") != std::string::npos)
            lines.push_back(t.text);
    }
    return lines;
}

class PanelListTest : public testing::TestWithParam<CanopyKind>
{
protected:
    CCanopySet canopies;
    RecordingPage page{600, 600};
};

TEST_P(PanelListTest, WhiteDesignPrintsWhiteOnEveryLine)
{
    const CCanopyView &view = *canopies.View(GetParam());
    EXPECT_EQ(canopies.PrintColors(GetParam(), page), 0);

    const std::vector<std::string> lines = PanelLines(page);
    ASSERT_EQ(static_cast<int>(lines.size()), view.PanelCount());
    // Lines must follow the row order of the view, so the index serves both.
    for (int row = 0; row < view.PanelCount(); ++row)
        EXPECT_EQ(lines[static_cast<std::size_t>(row)], std::string(view.Panel(row).name) + ": WHT");
    EXPECT_EQ(page.texts.size(), lines.size() + 5);
    // Selecting the font is left to the caller; the list draws with whatever the page has.
    EXPECT_EQ(page.fontSelections, 0);
}

TEST_P(PanelListTest, UnmatchedColourPrintsTheFirstRowsCode)
{
    CCanopyView &view = *canopies.View(GetParam());
    // Pure black is 16 levels from the black fabric on every channel.
    view.SetPanelColour(RowNamed(view, "1T"), MakeColour(0, 0, 0));
    view.SetPanelColour(RowNamed(view, "2S"), MakeColour(128, 128, 255));
    canopies.PrintColors(GetParam(), page);

    EXPECT_NE(page.Find("1T: BBY"), nullptr);
    EXPECT_NE(page.Find("2S: BBY"), nullptr);
    // The fallback belongs to the unmatched panels alone, and an untouched one keeps its own code.
    EXPECT_NE(page.Find("2T: WHT"), nullptr);
}

struct CodeCase {
    const char *panel;
    COLORREF colour;
    const char *line;
};

TEST_P(PanelListTest, PrintsNameColonAndCode)
{
    // Names must match exactly, including the blank in " 1R". The panels chosen exist in both
    // kinds: even seven cells have a rib 10.
    const CodeCase cases[] = {
        {"1T", FabricPalette[16].colour, "1T: RED"},
        {" 1R", FabricPalette[16].colour, " 1R: RED"},
        {"10R", FabricPalette[18].colour, "10R: BLK"},
        {"SL", FabricPalette[7].colour, "SL: GOL"},
        // 15 levels off on one channel still matches the fabric.
        {"1S", MakeColour(255 - 15, 0, 0), "1S: RED"},
        {"3B", FabricPalette[0].colour, "3B: BBY"},
    };
    CCanopyView &view = *canopies.View(GetParam());
    for (const CodeCase &c : cases) {
        const int row = RowNamed(view, c.panel);
        ASSERT_GE(row, 0) << c.panel;
        view.SetPanelColour(row, c.colour);
    }
    canopies.PrintColors(GetParam(), page);
    // Looked up only after all colours are set and the list is printed once.
    for (const CodeCase &c : cases)
        EXPECT_NE(page.Find(c.line), nullptr) << c.line;
}

TEST_P(PanelListTest, HeadersStandBeforeTheirGroups)
{
    canopies.PrintColors(GetParam(), page);
    const auto indexOf = [&](const std::string &text) {
        for (std::size_t i = 0; i < page.texts.size(); ++i) {
            if (page.texts[i].text == text)
                return static_cast<int>(i);
        }
        // A missing text cannot pass the neighbour checks below: a lost header gives -1 + 1 = 0,
        // the place of "TOP PANELS", and a lost panel gives -1, which no header index plus one can
        // equal.
        return -1;
    };
    EXPECT_EQ(indexOf("TOP PANELS"), 0);
    EXPECT_EQ(indexOf("1T: WHT"), 1);
    EXPECT_EQ(indexOf("BOTTOM PANELS") + 1, indexOf("1B: WHT"));
    EXPECT_EQ(indexOf("RIB COLORS") + 1, indexOf(" 1R: WHT"));
    EXPECT_EQ(indexOf("STABILIZER COLORS") + 1, indexOf("1S: WHT"));
    EXPECT_EQ(indexOf("SLIDER COLOR") + 1, indexOf("SL: WHT"));
    EXPECT_EQ(indexOf("SL: WHT"), static_cast<int>(page.texts.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelListTest, testing::Values(kSevenCell, kNineCell),
                         [](const testing::TestParamInfo<CanopyKind> &info) {
                             return info.param == kSevenCell ? "SevenCell" : "NineCell";
                         });

TEST(PanelListKindTest, OnlyTheKindAskedForIsPrinted)
{
    CCanopySet canopies;
    // Row 0 is "1T" in both kinds, so a shared design would turn the seven-cell line red as well.
    canopies.View(kNineCell)->SetPanelColour(0, FabricPalette[16].colour);

    RecordingPage seven(600, 600);
    canopies.PrintColors(kSevenCell, seven);
    EXPECT_NE(seven.Find("1T: WHT"), nullptr);
    EXPECT_EQ(seven.Find("9T: WHT"), nullptr);

    RecordingPage nine(600, 600);
    canopies.PrintColors(kNineCell, nine);
    EXPECT_NE(nine.Find("1T: RED"), nullptr);
    EXPECT_NE(nine.Find("9T: WHT"), nullptr);
}

TEST(PanelListKindTest, UnknownKindPrintsNothing)
{
    const CCanopySet canopies;
    for (CanopyKind kind : {-1, 2, 7}) {
        RecordingPage page(600, 600);
        canopies.PrintColors(kind, page);
        EXPECT_TRUE(page.texts.empty()) << kind;
    }
}

} // namespace
