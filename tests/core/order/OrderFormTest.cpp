#include "order/OrderForm.h"

#include "engine/CanopySet.h"
#include "order/Cp1251.h"
#include "order/FormLayout.h"
#include "support/RecordingPage.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Text = RecordingPage::Text;

// Builds the broken-down time that the date line is made from. The weekday is computed from the
// date, since nothing else here would fill it in; seconds and the day of the year stay zero. The
// date must be a real one for the weekday to mean anything.
std::tm MakeTm(int year, unsigned month, unsigned day, int hour, int minute)
{
    using namespace std::chrono;
    // The parameters hide the chrono types of the same names, so these need their full
    // qualification.
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = static_cast<int>(month) - 1;
    tm.tm_mday = static_cast<int>(day);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // c_encoding counts from Sunday as 0, the same as tm_wday: March 3, 2003 is a Monday and gives
    // 1.
    tm.tm_wday = static_cast<int>(weekday{sys_days{date}}.c_encoding());
    return tm;
}

const std::tm kMarch3 = MakeTm(2003, 3, 3, 14, 5);
constexpr const char *kNote1 = "Нумерация секций, нервюр и стабилизаторов приведена в соответствии";
constexpr const char *kNote2 = "с нумерацией, принятой изготовителем купола";

class OrderFormTest : public testing::Test
{
protected:
    RecordingPage Print(CanopyKind kind, int dpiX = 600, int dpiY = 600, int printableWidth = 0) const
    {
        RecordingPage page(dpiX, dpiY, printableWidth);
        PrintOrderForm(page, details, canopies, kind, kMarch3);
        return page;
    }

    CCanopySet canopies;
    OrderDetails details;
};

// The whole page at 600 dpi, as the layout table gives it.
struct KindLayout {
    CanopyKind kind;
    int cells;
    int ribs;
    int ribHeaderY;
    int lastTopY;
    int lastRibY;
    int sliderHeaderY;
    int noteY; // of note 1, without a comment
};

class OrderFormPageTest : public OrderFormTest, public testing::WithParamInterface<KindLayout>
{
};

TEST_P(OrderFormPageTest, EveryPositionAt600Dpi)
{
    const KindLayout &k = GetParam();
    // The fields are in the order name, size, lines, links, comment, but the page prints the links
    // above the lines.
    details = {"QUELLIN", "120", "Vectran 500 ", "Softlink", "", 4, 3};

    // The order matters as well as the positions, because the whole vector is compared with the
    // recorded drawing order.
    std::vector<Text> expected = {
        {300, 300, "Date: Mon, March 03, 2003, 14:05 "},
        {300, 540, "CANOPY: QUELLIN"},
        {300, 780, "SIZE: 120"},
        {300, 1020, "LINKS: Softlink"},
        {300, 1260, "LINES: Vectran 500 "},
        {300, 1560, "TOP PANELS"},
    };
    for (int cell = 1; cell <= k.cells; ++cell)
        expected.push_back({300, 1560 + 120 * cell, std::to_string(cell) + "T: WHT"});
    expected.push_back({1500, 1560, "BOTTOM PANELS"});
    for (int cell = 1; cell <= k.cells; ++cell)
        expected.push_back({1500, 1560 + 120 * cell, std::to_string(cell) + "B: WHT"});
    expected.push_back({300, k.ribHeaderY, "RIB COLORS"});
    for (int rib = 1; rib <= k.ribs; ++rib) {
        char name[16];
        // The width of two pads single digits with a blank, giving " 1R" but "10R", so the rib
        // numbers line up.
        std::snprintf(name, sizeof name, "%2dR", rib);
        expected.push_back({300, k.ribHeaderY + 120 * rib, std::string(name) + ": WHT"});
    }
    expected.push_back({1500, k.ribHeaderY, "STABILIZER COLORS"});
    expected.push_back({1500, k.ribHeaderY + 120, "1S: WHT"});
    expected.push_back({1500, k.ribHeaderY + 240, "2S: WHT"});
    expected.push_back({1500, k.sliderHeaderY, "SLIDER COLOR"});
    expected.push_back({1500, k.sliderHeaderY + 120, "SL: WHT"});
    expected.push_back({300, k.noteY, kNote1});
    // With no comment the first note stands one comment step, 150, below the place the comment
    // would take: 5220 + 150 = 5370 for seven cells and 5310 + 150 = 5460 for nine.
    expected.push_back({300, k.noteY + 150, kNote2});

    const RecordingPage page = Print(k.kind);
    EXPECT_EQ(page.texts, expected);

    // The end points the layout table states outright.
    ASSERT_NE(page.Find(std::to_string(k.cells) + "T: WHT"), nullptr);
    // Find returns a pointer that is null for a missing text, so the assertion before it must stop
    // the test first.
    EXPECT_EQ(page.Find(std::to_string(k.cells) + "T: WHT")->y, k.lastTopY);
    ASSERT_NE(page.Find(std::to_string(k.ribs) + "R: WHT"), nullptr);
    EXPECT_EQ(page.Find(std::to_string(k.ribs) + "R: WHT")->y, k.lastRibY);
}

// The names returned here become part of the test names, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, OrderFormPageTest,
                         testing::Values(KindLayout{kSevenCell, 7, 15, 2640, 2400, 4440, 3060, 5370},
                                         KindLayout{kNineCell, 9, 19, 2880, 2640, 5160, 3300, 5460}),
                         [](const testing::TestParamInfo<KindLayout> &info) {
                             return info.param.kind == kSevenCell ? "SevenCell" : "NineCell";
                         });

// The nine-cell list ends at 8.6 inches: the comment stands one comment step below its last rib, not at
// 8.7 inches inside that rib's line.
TEST_F(OrderFormTest, NineCellCommentStandsOneStepBelowTheLastRib)
{
    details.comment = "x";
    const RecordingPage page = Print(kNineCell);
    ASSERT_NE(page.Find("19R: WHT"), nullptr);
    ASSERT_NE(page.Find("COMMENT: "), nullptr);
    EXPECT_EQ(page.Find("19R: WHT")->y, 5160);
    // At 600 dpi, 8.7 inches would be 5220, while the last rib's line covers 5160 to 5262; one
    // step below it is 5310.
    EXPECT_EQ(page.Find("COMMENT: ")->y, 5160 + 150);
    EXPECT_EQ(page.Find("x")->y, 5160 + 150);
    // One comment line takes the first step, one step stays blank, and the note follows: 5160 +
    // 150 + 2 * 150.
    EXPECT_EQ(page.Find(kNote1)->y, 5160 + 3 * 150);
}

// Every text of the page in its box: the cell height down, and across as many characters as it holds,
// each at most 0.6 of the cell height wide (Courier's advance is 0.6 em, and its em is no more than the
// cell).
struct Box {
    int left, top, right, bottom;
};

// Gives the largest area a text can cover under the width bound above. Cell heights and positions
// are in device units, and characters are counted, not bytes.
Box BoxOf(const Text &t, int cellHeight)
{
    int characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a Cyrillic letter of two
    // bytes counts once.
    for (const unsigned char c : t.text)
        characters += (c & 0xC0) != 0x80;
    // Six tenths of the height, rounded up so that the box is never too narrow: for 102 this is
    // 310 / 5 = 62, where the exact value is 61.2.
    const int width = (3 * cellHeight + 4) / 5;
    return {t.x, t.y, t.x + characters * width, t.y + cellHeight};
}

// Right and bottom edges lie outside the box, so boxes that only touch do not intersect.
bool Intersect(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct OverlapCase {
    CanopyKind kind;
    int dpiX, dpiY;
};

// GoogleTest finds this overload through the namespace of the argument and uses it to describe the
// parameter in its output; it must stay in the same namespace as the type.
void PrintTo(const OverlapCase &c, std::ostream *out)
{
    *out << (c.kind == kSevenCell ? "seven-cell" : "nine-cell") << " at " << c.dpiX << " x " << c.dpiY;
}

class OrderFormOverlapTest : public OrderFormTest, public testing::WithParamInterface<OverlapCase>
{
};

TEST_P(OrderFormOverlapTest, NoTwoTextsIntersect)
{
    const OverlapCase &c = GetParam();
    // A long name and a comment of three lines crowd the page. At 600 dpi the nine characters of
    // the label "COMMENT: " reach 300 + 9 * 62 = 858, just short of the comment text at 900.
    details = {"ABCDEFGHIJKLMNOPQRST",
               "999",
               "Microline 825 ",
               "3,5\" links",
               "first line\r\nsecond line\r\nthird",
               3,
               0};
    const RecordingPage page = Print(c.kind, c.dpiX, c.dpiY);
    // Without these two checks a page that lost its comment would pass, having fewer texts to
    // collide.
    ASSERT_NE(page.Find("COMMENT: "), nullptr);
    ASSERT_NE(page.Find("third"), nullptr);
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no text with itself.
        for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
            EXPECT_FALSE(
                Intersect(BoxOf(page.texts[i], page.fontHeight), BoxOf(page.texts[j], page.fontHeight)))
                << page.texts[i] << " and " << page.texts[j];
        }
    }
}

// The 203 x 127 case has the coarsest steps and unequal axes, so a mix-up of dpiX and dpiY or a
// careless truncation is most likely to cause an overlap there.
INSTANTIATE_TEST_SUITE_P(KindsAndResolutions, OrderFormOverlapTest,
                         testing::Values(OverlapCase{kSevenCell, 600, 600}, OverlapCase{kNineCell, 600, 600},
                                         OverlapCase{kSevenCell, 360, 360}, OverlapCase{kNineCell, 360, 360},
                                         OverlapCase{kNineCell, 203, 127},
                                         OverlapCase{kNineCell, 1200, 1200}),
                         [](const testing::TestParamInfo<OverlapCase> &info) {
                             return std::string(info.param.kind == kSevenCell ? "SevenCell" : "NineCell") +
                                    std::to_string(info.param.dpiX) + "x" + std::to_string(info.param.dpiY);
                         });

TEST_F(OrderFormTest, CourierAtTheCellHeightIsSelectedBeforeAnyText)
{
    const RecordingPage page = Print(kSevenCell);
    EXPECT_EQ(page.fontSelections, 1);
    EXPECT_EQ(page.textsBeforeFont, 0);
    EXPECT_EQ(page.fontFace, "Courier");
    // The cell height is 0.17 inch of the vertical resolution: 600 * 0.17 = 102.
    EXPECT_EQ(page.fontHeight, 102);
}

// Each distance truncated on its own at resolutions that are not multiples of 10, and x following dpiX
// while y follows dpiY.
struct Distances {
    int dpiX, dpiY;
    // x0 and x1 are the two columns, y0 the first line and s the step between the detail lines, p0
    // the panel header and r the panel step. l leads from the rib header to the slider header, c0
    // is the comment, t its line step and f the font height.
    int x0, x1, y0, s, p0, r, ribHeader, l, c0, t, f;
};

void PrintTo(const Distances &d, std::ostream *out)
{
    *out << d.dpiX << " x " << d.dpiY << " dpi";
}

class OrderFormDistanceTest : public OrderFormTest, public testing::WithParamInterface<Distances>
{
};

TEST_P(OrderFormDistanceTest, TruncatesEachDistance)
{
    const Distances &d = GetParam();
    details.comment = "one\r\ntwo";
    const RecordingPage page = Print(kSevenCell, d.dpiX, d.dpiY);

    EXPECT_EQ(page.fontHeight, d.f);
    EXPECT_EQ(page.texts.at(0), (Text{d.x0, d.y0, "Date: Mon, March 03, 2003, 14:05 "}));
    // Text 4 is the last detail line. The step is truncated before it is multiplied: at 127 dpi it
    // is 50, giving 63 + 4 * 50 = 263, whereas truncating the sum of 0.5 and 1.6 inches would give
    // 266.
    EXPECT_EQ(page.texts.at(4).y, d.y0 + 4 * d.s);

    // Reports a missing text without ending the test, and returns a position that matches no
    // expected one, so the remaining comparisons still run without a null dereference.
    const auto at = [&](const char *text) {
        const Text *t = page.Find(text);
        EXPECT_NE(t, nullptr) << text;
        return t ? *t : Text{-1, -1, text};
    };
    EXPECT_EQ(at("TOP PANELS"), (Text{d.x0, d.p0, "TOP PANELS"}));
    EXPECT_EQ(at("1T: WHT"), (Text{d.x0, d.p0 + d.r, "1T: WHT"}));
    EXPECT_EQ(at("BOTTOM PANELS"), (Text{d.x1, d.p0, "BOTTOM PANELS"}));
    EXPECT_EQ(at("RIB COLORS"), (Text{d.x0, d.ribHeader, "RIB COLORS"}));
    EXPECT_EQ(at("STABILIZER COLORS"), (Text{d.x1, d.ribHeader, "STABILIZER COLORS"}));
    EXPECT_EQ(at("SLIDER COLOR"), (Text{d.x1, d.ribHeader + d.l, "SLIDER COLOR"}));
    EXPECT_EQ(at("COMMENT: "), (Text{d.x0, d.c0, "COMMENT: "}));
    // The comment text starts one inch, that is dpiX, to the right of its label and on the same
    // line.
    EXPECT_EQ(at("one"), (Text{d.x0 + d.dpiX, d.c0, "one"}));
    EXPECT_EQ(at("two"), (Text{d.x0 + d.dpiX, d.c0 + d.t, "two"}));
    // Two comment lines and one blank step put the note three steps below the comment's first
    // line.
    EXPECT_EQ(at(kNote1), (Text{d.x0, d.c0 + 3 * d.t, kNote1}));
}

// The rib header is built from truncated steps: at 127 dpi it is 330 + 9 * 25 = 555, two rows past
// the seven panels. At 360 and 720 dpi the values of l and c0 are one less than the exact
// products, for example 251 where 0.7 * 360 is 252, so a change of rounding or of the arithmetic
// shows here.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, OrderFormDistanceTest,
    testing::Values(Distances{600, 600, 300, 1500, 300, 240, 1560, 120, 2640, 420, 5220, 150, 102},
                    Distances{360, 360, 180, 900, 180, 144, 936, 72, 1584, 251, 3131, 90, 61},
                    Distances{720, 720, 360, 1800, 360, 288, 1872, 144, 3168, 503, 6263, 180, 122},
                    Distances{600, 360, 300, 1500, 180, 144, 936, 72, 1584, 251, 3131, 90, 61},
                    Distances{203, 127, 101, 507, 63, 50, 330, 25, 555, 88, 1104, 31, 21}),
    [](const testing::TestParamInfo<Distances> &info) {
        return std::to_string(info.param.dpiX) + "x" + std::to_string(info.param.dpiY);
    });

TEST_F(OrderFormTest, SliderHeaderIs251BelowTheRibHeaderAt360Dpi)
{
    const RecordingPage page = Print(kNineCell, 360, 360);
    ASSERT_NE(page.Find("RIB COLORS"), nullptr);
    ASSERT_NE(page.Find("SLIDER COLOR"), nullptr);
    // The exact product 0.7 * 360 is 252; the expected 251 fixes the truncated floating-point
    // result, here for the nine-cell page, which the table above does not cover.
    EXPECT_EQ(page.Find("SLIDER COLOR")->y - page.Find("RIB COLORS")->y, 251);
}

struct DetailCase {
    const char *name;
    OrderDetails details;
    std::vector<std::string> lines; // canopy, size, links, lines
};

void PrintTo(const DetailCase &c, std::ostream *out)
{
    *out << c.name;
}

class OrderFormDetailTest : public OrderFormTest, public testing::WithParamInterface<DetailCase>
{
};

TEST_P(OrderFormDetailTest, PrintsTheFourLines)
{
    details = GetParam().details;
    const RecordingPage page = Print(kSevenCell);
    ASSERT_GE(page.texts.size(), 5u);
    // Text 0 is the date line, so line i of the case is text i + 1, at 540, 780, 1020 and 1260.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(page.texts[i + 1], (Text{300, 540 + 240 * static_cast<int>(i), GetParam().lines[i]}));
}

// An empty detail is replaced by a run of underscores to fill in by hand. Its length differs by
// field, and the canopy line alone has a blank after it.
INSTANTIATE_TEST_SUITE_P(
    Details, OrderFormDetailTest,
    testing::Values(DetailCase{"AllEmpty",
                               {},
                               {"CANOPY: ___________________ ", "SIZE: _____", "LINKS: _________________",
                                "LINES: _________________"}},
                    // Only the empty text is empty; blanks are printed after the label.
                    DetailCase{"Blanks",
                               {" ", "   ", "  ", " ", "", -1, -1},
                               {"CANOPY:  ", "SIZE:    ", "LINKS:  ", "LINES:   "}},
                    DetailCase{"LinksBeforeLines",
                               {"STILETTO", "150", "Dacron 525 ", "4\" links", "", 0, 1},
                               {"CANOPY: STILETTO", "SIZE: 150", "LINKS: 4\" links", "LINES: Dacron 525 "}},
                    // The details are Windows-1251 bytes; the page gets UTF-8.
                    DetailCase{"Cyrillic",
                               {"\xCA\xD3\xCF\xCE\xCB", "", "", "\xF1\xE2\xEE\xE8", "", -1, -1},
                               {"CANOPY: КУПОЛ", "SIZE: _____", "LINKS: свои", "LINES: _________________"}}),
    [](const testing::TestParamInfo<DetailCase> &info) { return info.param.name; });

struct CommentCase {
    const char *name;
    std::string comment;
    std::vector<std::string> lines;
};

void PrintTo(const CommentCase &c, std::ostream *out)
{
    *out << c.name;
}

class OrderFormCommentTest : public OrderFormTest, public testing::WithParamInterface<CommentCase>
{
};

// Compares only the end of the page, from the comment to the second note, and then checks that the
// slider line stands directly before it, so nothing unexpected comes between the two parts.
TEST_P(OrderFormCommentTest, SplitsAtLineBreaks)
{
    const CommentCase &c = GetParam();
    details.comment = c.comment;
    const RecordingPage page = Print(kSevenCell);

    const int n = static_cast<int>(c.lines.size());
    std::vector<Text> expected;
    // The label depends on the text being empty, not on the number of lines: "\r\n" still prints
    // it.
    if (!c.comment.empty())
        expected.push_back({300, 5220, "COMMENT: "});
    for (int k = 0; k < n; ++k)
        expected.push_back({900, 5220 + 150 * k, c.lines[static_cast<std::size_t>(k)]});
    // n comment lines push the note down by n + 1 steps: with none it is at 5370, with two at
    // 5670.
    expected.push_back({300, 5220 + 150 * (n + 1), kNote1});
    expected.push_back({300, 5220 + 150 * (n + 2), kNote2});

    ASSERT_GE(page.texts.size(), expected.size());
    const std::vector<Text> tail(page.texts.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                 page.texts.end());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(page.texts[page.texts.size() - expected.size() - 1].text, "SL: WHT");
}

// Runs of CR and LF in any mixture act as one separator and those at either end disappear, so
// "first\r\n\r\nthird" gives two lines. A comment made of nothing but separators still gives a
// single empty line, which takes up a step. Blanks are kept.
INSTANTIATE_TEST_SUITE_P(
    Comments, OrderFormCommentTest,
    testing::Values(CommentCase{"Empty", "", {}},
                    CommentCase{"EmptyLineDropped", "first\r\n\r\nthird", {"first", "third"}},
                    CommentCase{"LoneLineBreak", "\r\n", {""}},
                    CommentCase{"OnlySeparators", "\n\r\r\n\n", {""}},
                    CommentCase{"OneLine", "one line", {"one line"}},
                    CommentCase{"LeadingAndTrailing", "\r\n\r\na\r\nb\r\n", {"a", "b"}},
                    CommentCase{"LoneCrAndLf", "one\rtwo\nthree", {"one", "two", "three"}},
                    CommentCase{"BlanksAreALine", "  \r\n x ", {"  ", " x "}},
                    CommentCase{"Cyrillic",
                                "\xEA\xF0\xE0\xF1\xED\xFB\xE9\r\n\xE1\xE5\xEB\xFB\xE9",
                                {"красный", "белый"}}),
    [](const testing::TestParamInfo<CommentCase> &info) { return info.param.name; });

std::string Cp1251(const char *utf8)
{
    std::string bytes;
    EXPECT_TRUE(Utf8ToCp1251(utf8, bytes)) << utf8;
    return bytes;
}

// A comment line wider than the page goes on at the comment's left edge in the lines below. At 600 dpi
// the recording page's characters are 62 px wide and the comment starts at 900 px: a printable width of
// 900 + 20 x 62 px holds 20 characters of a comment line.
struct WrapCase {
    const char *name;
    std::string comment;            // Windows-1251
    std::vector<std::string> lines; // as printed, UTF-8
};

void PrintTo(const WrapCase &c, std::ostream *out)
{
    *out << c.name;
}

class OrderFormWrapTest : public OrderFormTest, public testing::WithParamInterface<WrapCase>
{
};

TEST_P(OrderFormWrapTest, LongLinesGoOnBelowAndTheNotesMoveDown)
{
    const WrapCase &c = GetParam();
    details.comment = c.comment;
    const RecordingPage page = Print(kSevenCell, 600, 600, 900 + 20 * 62);

    const int n = static_cast<int>(c.lines.size());
    std::vector<Text> expected = {{300, 5220, "COMMENT: "}};
    for (int k = 0; k < n; ++k)
        expected.push_back({900, 5220 + 150 * k, c.lines[static_cast<std::size_t>(k)]});
    expected.push_back({300, 5220 + 150 * (n + 1), kNote1});
    expected.push_back({300, 5220 + 150 * (n + 2), kNote2});
    ASSERT_GE(page.texts.size(), expected.size());
    const std::vector<Text> tail(page.texts.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                 page.texts.end());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(page.texts[page.texts.size() - expected.size() - 1].text, "SL: WHT");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OrderFormWrapTest,
    testing::Values(
        WrapCase{"JustFits", "abcd efgh ijkl mnopq", {"abcd efgh ijkl mnopq"}},
        // The blank past the edge would print nothing: the line ends before it.
        WrapCase{"OneBlankPast", "abcd efgh ijkl mnopq ", {"abcd efgh ijkl mnopq"}},
        WrapCase{"OneCharacterPast", "abcd efgh ijkl mnopq r", {"abcd efgh ijkl mnopq", "r"}},
        WrapCase{"AtTheLastBlankThatFits",
                 "the quick brown fox jumps over",
                 {"the quick brown fox", "jumps over"}},
        WrapCase{"ARunOfBlanksIsDropped", "abcdefghijklmnop    qrst", {"abcdefghijklmnop", "qrst"}},
        WrapCase{"AWordLongerThanTheLine", "abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnopqrst", "uvwxyz"}},
        // Only a word wider than a whole line is broken inside; a short one before it keeps its line.
        WrapCase{"ALongWordAfterAShortOne",
                 "ab cdefghijklmnopqrstuvwxyz12",
                 {"ab", "cdefghijklmnopqrstuv", "wxyz12"}},
        WrapCase{
            "LeadingBlanksStay", "  indented text that runs long", {"  indented text that", "runs long"}},
        // An indent is dropped only where it alone keeps the first word off the line.
        WrapCase{"AnIndentThatAloneKeepsAWordOff", "   abcdefghijklmnopqr", {"abcdefghijklmnopqr"}},
        WrapCase{"AnIndentBeforeAWordLongerThanTheLine",
                 "   abcdefghijklmnopqrstuvwxyz",
                 {"abcdefghijklmnopqrst", "uvwxyz"}},
        WrapCase{
            "SeveralLongLines",
            "aaaa bbbb cccc dddd eeee\r\nshort\r\n\r\nffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn",
            {"aaaa bbbb cccc dddd", "eeee", "short", "ffff gggg hhhh iiii", "jjjj kkkk llll mmmm", "nnnn"}},
        WrapCase{"Cyrillic",
                 Cp1251("красный купол с белыми полосами\r\nПрошу сделать верхние панели красными"),
                 {"красный купол с", "белыми полосами", "Прошу сделать", "верхние панели", "красными"}}),
    [](const testing::TestParamInfo<WrapCase> &info) { return info.param.name; });

// Whatever the resolution and the page, the comment stays on the page whole and in order, and no text
// runs into another, the nine-cell C0 rule and the wrapping together. The pages are narrow enough for
// every one to wrap some line.
struct WrapPage {
    CanopyKind kind;
    int dpiX, dpiY;
    double printableInches;
};

void PrintTo(const WrapPage &c, std::ostream *out)
{
    *out << (c.kind == kSevenCell ? "seven-cell" : "nine-cell") << " at " << c.dpiX << " x " << c.dpiY << ", "
         << c.printableInches << " in wide";
}

class OrderFormWrapPageTest : public OrderFormTest, public testing::WithParamInterface<WrapPage>
{
};

std::string WithoutBlanks(std::string_view text)
{
    std::string kept;
    for (const char c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            kept += c;
    return kept;
}

TEST_P(OrderFormWrapPageTest, TheWholeCommentStaysOnThePage)
{
    const WrapPage &c = GetParam();
    details = {
        "ABCDEFGHIJKLMNOPQRST",
        "999",
        "Microline 825 ",
        "3,5\" links",
        Cp1251("Прошу сделать верхние панели 1T-3T красными, а остальные белыми; стабилизаторы оба "
               "чёрные\r\nслайдер жёлтый с белой полосой посередине, если это возможно\r\nкороткая "
               "строка\r\nНижняяПанельБезПробеловОченьДлиннаяДаЕщёДлиннее,ЧемВсяСтрокаНаУзкойСтранице"),
        3,
        0};
    ASSERT_LE(details.comment.size(), 255u);
    const int printableWidth = PageDistance(c.printableInches, c.dpiX);
    const RecordingPage page = Print(c.kind, c.dpiX, c.dpiY, printableWidth);

    const Text *label = page.Find("COMMENT: ");
    const Text *note = page.Find(kNote1);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(note, nullptr);
    std::string printed;
    int lines = 0;
    for (const Text &t : page.texts) {
        if (t.x == label->x + c.dpiX && t.y >= label->y && t.y < note->y) {
            EXPECT_LE(t.x + page.TextWidth(t.text), printableWidth) << t;
            EXPECT_EQ(t.y, label->y + lines * PageDistance(form::kCommentStep, c.dpiY)) << t;
            ++lines;
            printed += t.text;
        }
    }
    EXPECT_EQ(WithoutBlanks(printed), Cp1251ToUtf8(WithoutBlanks(details.comment)));
    EXPECT_GT(lines, 4);
    EXPECT_EQ(note->y, label->y + (lines + 1) * PageDistance(form::kCommentStep, c.dpiY));
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
            EXPECT_FALSE(
                Intersect(BoxOf(page.texts[i], page.fontHeight), BoxOf(page.texts[j], page.fontHeight)))
                << page.texts[i] << " and " << page.texts[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndResolutions, OrderFormWrapPageTest,
    testing::Values(WrapPage{kSevenCell, 600, 600, 7.97}, WrapPage{kNineCell, 600, 600, 7.97},
                    WrapPage{kSevenCell, 360, 360, 8.0}, WrapPage{kNineCell, 360, 360, 8.0},
                    WrapPage{kNineCell, 203, 127, 5.0}, WrapPage{kSevenCell, 203, 127, 3.0},
                    WrapPage{kNineCell, 1200, 1200, 7.97}, WrapPage{kSevenCell, 300, 300, 3.0}),
    [](const testing::TestParamInfo<WrapPage> &info) {
        return std::string(info.param.kind == kSevenCell ? "SevenCell" : "NineCell") +
               std::to_string(info.param.dpiX) + "x" + std::to_string(info.param.dpiY) + "Width" +
               std::to_string(static_cast<int>(info.param.printableInches * 100));
    });

TEST_F(OrderFormTest, PrintingChangesNeitherDetailsNorColours)
{
    details = {"\xCA\xD3\xCF\xCE\xCB", "7", "Microline 525", "5\" links", "\r\nfirst\r\n\r\nthird\r\n", 1, 2};
    const OrderDetails before = details;
    // One coloured panel beside a white one lets the checks below notice both a lost colour and
    // one spread to its neighbour.
    canopies.View(kNineCell)->SetPanelColour(3, MakeColour(255, 0, 0));

    Print(kNineCell);

    EXPECT_EQ(details.name, before.name);
    EXPECT_EQ(details.size, before.size);
    EXPECT_EQ(details.lines, before.lines);
    EXPECT_EQ(details.links, before.links);
    EXPECT_EQ(details.comment, before.comment);
    EXPECT_EQ(details.linesIndex, before.linesIndex);
    EXPECT_EQ(details.linksIndex, before.linksIndex);
    EXPECT_EQ(canopies.View(kNineCell)->Panel(3).colour, MakeColour(255, 0, 0));
    EXPECT_EQ(canopies.View(kNineCell)->Panel(4).colour, kWhite);
}

TEST_F(OrderFormTest, UnknownKindPrintsTheDetailsWithoutAPanelList)
{
    const RecordingPage page = Print(2);
    // Five detail lines and two notes remain; the first note stands where the seven-cell page
    // without a comment has it.
    ASSERT_EQ(page.texts.size(), 7u);
    EXPECT_EQ(page.texts[4].text, "LINES: _________________");
    EXPECT_EQ(page.texts[5], (Text{300, 5370, kNote1}));
    EXPECT_EQ(page.Find("TOP PANELS"), nullptr);
}

struct DateCase {
    std::tm time;
    const char *line;
};

class DateLineTest : public testing::TestWithParam<DateCase>
{
};

TEST_P(DateLineTest, Formats)
{
    EXPECT_EQ(FormatDateLine(GetParam().time), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateLineTest,
    testing::Values(DateCase{MakeTm(2003, 3, 3, 14, 5), "Date: Mon, March 03, 2003, 14:05 "},
                    DateCase{MakeTm(1999, 12, 31, 23, 59), "Date: Fri, December 31, 1999, 23:59 "},
                    DateCase{MakeTm(2024, 2, 29, 0, 0), "Date: Thu, February 29, 2024, 00:00 "},
                    DateCase{MakeTm(2000, 1, 9, 9, 7), "Date: Sun, January 09, 2000, 09:07 "},
                    DateCase{MakeTm(2010, 9, 18, 12, 30), "Date: Sat, September 18, 2010, 12:30 "}));

struct ParsedDateCase {
    const char *text;
    const char *line; // the date line it prints, or null when the text is refused
};

class FormDateTest : public testing::TestWithParam<ParsedDateCase>
{
};

TEST_P(FormDateTest, ParsesOrRefuses)
{
    const std::optional<std::tm> date = ParseFormDate(GetParam().text);
    if (GetParam().line == nullptr)
        EXPECT_FALSE(date.has_value());
    else
        EXPECT_EQ(FormatDateLine(date.value()), GetParam().line);
}

// The form is strict: four digits, then two for each other field, with exactly these separators
// and nothing after the minutes. Ranges are checked against the calendar, so February 29 passes in
// 2024 and fails in 2023. A sign in place of a digit is refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormDateTest,
    testing::Values(ParsedDateCase{"2003-03-03 14:05", "Date: Mon, March 03, 2003, 14:05 "},
                    ParsedDateCase{"2024-02-29 00:00", "Date: Thu, February 29, 2024, 00:00 "},
                    ParsedDateCase{"1999-12-31 23:59", "Date: Fri, December 31, 1999, 23:59 "},
                    ParsedDateCase{"2023-02-29 10:00", nullptr}, ParsedDateCase{"2003-13-01 10:00", nullptr},
                    ParsedDateCase{"2003-00-10 10:00", nullptr}, ParsedDateCase{"2003-04-31 10:00", nullptr},
                    ParsedDateCase{"2003-03-03 24:00", nullptr}, ParsedDateCase{"2003-03-03 12:60", nullptr},
                    ParsedDateCase{"2003-3-3 14:05", nullptr}, ParsedDateCase{"2003-03-03T14:05", nullptr},
                    ParsedDateCase{"2003-03-03 14:05 ", nullptr}, ParsedDateCase{"2003-03-03", nullptr},
                    ParsedDateCase{"+003-03-03 14:05", nullptr}, ParsedDateCase{"", nullptr}));

// Restores the global C locale the test found.
class LocaleGuard
{
public:
    // With a null name setlocale only reports the current setting. The text is copied because
    // later calls to setlocale may overwrite the storage it points to.
    LocaleGuard() : saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, saved.c_str()); }
    // A copy would restore the locale a second time when it goes out of scope.
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    std::string saved;
};

TEST(DateLineLocaleTest, MatchesTheCLibraryInThePosixLocale)
{
    LocaleGuard guard;
    ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    // Covers every day of 2003 and of the leap year 2004, with the hour and minute varied along
    // the way: day 425 is February 29, 2004, at 17:35.
    for (int day = 1; day <= 366 + 365; ++day) {
        using namespace std::chrono;
        const year_month_day date{sys_days{2003y / January / 1} + days{day - 1}};
        const std::tm tm = MakeTm(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                                  static_cast<unsigned>(date.day()), day % 24, (day * 7) % 60);
        char expected[96];
        // strftime takes its day and month names from LC_TIME, so the "C" setting above is what
        // makes them English.
        std::strftime(expected, sizeof expected, "Date: %a, %B %d, %Y, %H:%M ", &tm);
        ASSERT_EQ(FormatDateLine(tm), expected) << "day " << day;
    }
}

TEST(DateLineLocaleTest, IgnoresTheGlobalLocale)
{
    LocaleGuard guard;
    bool foreign = false;
    for (const char *name : {"ru_RU.UTF-8", "ru_RU.CP1251", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // A failed setlocale returns null and changes nothing, so the loop goes on to the next
        // name and stops at the first one installed.
        if (std::setlocale(LC_ALL, name)) {
            foreign = true;
            break;
        }
    }
    // On a machine with none of these locales the checks still run under the current one; the
    // recorded property tells the two outcomes apart in the report.
    RecordProperty("foreign_locale", foreign ? std::setlocale(LC_ALL, nullptr) : "none available");
    EXPECT_EQ(FormatDateLine(kMarch3), "Date: Mon, March 03, 2003, 14:05 ");

    RecordingPage page(600, 600);
    CCanopySet canopies;
    PrintOrderForm(page, {}, canopies, kSevenCell, kMarch3);
    EXPECT_EQ(page.texts.at(0).text, "Date: Mon, March 03, 2003, 14:05 ");
}

} // namespace
