// Draws the program's pictures into the folder given as argv[1]: the main icon (a ram-air canopy seen
// from the front, lines converging on the jumper) and the colour-map icon (a sheet of fabric chips with
// their names) at every size a desktop asks for, and the About picture. Each size is drawn for itself:
// the small ones as pixel-aligned rectangles with fewer details, the large ones as smooth shapes. The
// main icon is also written as SVG: a scalable one with the large sizes' shapes and colours, and a
// symbolic one, a single-colour silhouette on a 16-unit grid that desktops tint to their theme.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// The sizes fall on both sides of the limits at 22, 32, 48, 64 and 128 pixels where the drawing
// functions change their level of detail.
constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// Fabric colours as the palette picture shows them.
const QColor kRoyalBlue(0, 55, 239);
const QColor kYellow(247, 231, 0);
const QColor kRed(215, 0, 24);
const QColor kKellyGreen(0, 154, 49);
const QColor kMagenta(247, 0, 190);
const QColor kOrange(239, 48, 0);
const QColor kTurquoise(1, 141, 215);
const QColor kInk(34, 34, 46);
const QColor kLine(72, 72, 84);

// The colour pattern, the rib lists in drawSteppedCanopy and the two middle ribs left out in
// drawSmoothCanopy all assume seven cells, so they have to change together with this number.
constexpr int kCells = 7;

// Takes 0 to kCells - 1, counted from the left. The pattern is the same read from either end,
// which keeps the wing symmetrical.
QColor cellColour(int cell)
{
    static const std::array<QColor, kCells> pattern{kRoyalBlue, kYellow, kRed,      kYellow,
                                                    kRed,       kYellow, kRoyalBlue};
    return pattern[cell];
}

// The canopy is an annular arch: ribs are radial, and the lines carry on along them towards the arch's
// centre, where the jumper hangs, as lines do under a real wing.
struct Arch {
    // Centre and radii are in pixels and angles in radians, measured from straight up and growing
    // to the right.
    double cx;
    double cy;
    double outer;
    double inner;
    double halfAngle;

    QPointF at(double radius, double angle) const
    {
        // The cosine is subtracted because y grows downwards in an image; angle 0 is the point
        // straight above the centre.
        return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
    }
    // Seven cells have eight ribs, 0 to 7, running from -halfAngle to +halfAngle. The product is
    // already a double when it is divided, so no fraction is lost.
    double ribAngle(int rib) const { return -halfAngle + 2 * halfAngle * rib / kCells; }
};

Arch archFor(int size)
{
    // At 64 pixels the margin is 4 and the top 5, the centre lies at y = 50, and the radii are 45
    // and 34. The lengths are rounded so that the crown and the centre fall on whole pixels.
    const double margin = std::round(size / 16.0);
    const double top = std::round(size * 0.08);
    Arch a{};
    a.cx = size / 2.0;
    a.cy = std::round(size * 0.78);
    a.outer = a.cy - top;
    a.inner = a.outer - std::round(size * 0.17);
    // Chosen so that the outer corners of the wing end exactly at the margins: at 64 pixels the
    // sine is 28 / 45, about 38 degrees to each side.
    a.halfAngle = std::asin((size / 2.0 - margin) / a.outer);
    return a;
}

// The jumper hangs under the confluence; cx is the pixel edge at the middle of the icon.
void drawJumper(QPainter &p, int size, int cx, int top)
{
    p.setPen(Qt::NoPen);
    if (size < 32) {
        // Two columns, one on each side of the middle edge, stopping one row above the bottom of
        // the icon.
        p.fillRect(cx - 1, top, 2, size - top - 1, kInk);
        return;
    }
    if (size < 128) {
        const int u = size / 16;
        // Rounded to an even number so that the head is centred on the pixel edge cx: a unit of 3
        // gives a head 4 wide.
        const int headWidth = (u + 1) / 2 * 2;
        const int bodyHeight = u + u / 2;
        // Half of a small unit can round down to 0, which would make the legs vanish.
        const int legWidth = std::max(1, u / 2);
        const int legTop = top + u + bodyHeight;
        const int legBottom = size - (size >= 64 ? 1 : 0);
        p.setRenderHint(QPainter::Antialiasing, size >= 48);
        p.setBrush(kInk);
        if (size >= 48) {
            p.drawEllipse(QRectF(cx - headWidth / 2, top, headWidth, u));
        } else {
            p.fillRect(cx - headWidth / 2, top, headWidth, u, kInk);
        }
        p.fillRect(cx - u, top + u, 2 * u, bodyHeight, kRed);
        p.fillRect(cx - u, legTop, legWidth, legBottom - legTop, kInk);
        p.fillRect(cx + u - legWidth, legTop, legWidth, legBottom - legTop, kInk);
        return;
    }
    // From 128 pixels on the figure is scaled in fractions of a pixel, with 64 units across the
    // icon, and smoothing hides the uneven edges.
    const double u = size / 64.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(cx, top + 2.5 * u), 2.5 * u, 2.5 * u);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(cx - 3 * u, top + 5.5 * u, 6 * u, 6 * u), 1.5 * u, 1.5 * u);
    p.setPen(QPen(kInk, 2 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 1.5 * u, top + 11.5 * u), QPointF(cx - 2 * u, size - 2 * u));
    p.drawLine(QPointF(cx + 1.5 * u, top + 11.5 * u), QPointF(cx + 2 * u, size - 2 * u));
}

// Where the lines of the left and the right half of the wing end: the jumper's shoulders, so the two
// groups stay apart and the head shows between them.
QPointF shoulder(int size, int top, bool left)
{
    // The size limits and units repeat those of drawJumper and must follow them, or the lines
    // would miss the body. At 48 pixels the unit is 3 and the lines end in columns 21 and 26, the
    // outermost ones of the body.
    const int cx = size / 2;
    if (size < 32) {
        // The two columns of the small figure itself.
        return {left ? cx - 1.0 : cx + 0.0, static_cast<double>(top)};
    }
    if (size < 128) {
        const int u = size / 16;
        return {left ? cx - u + 0.0 : cx + u - 1.0, static_cast<double>(top + u)};
    }
    const double u = size / 64.0;
    return {left ? cx - 3 * u : cx + 3 * u, top + 6 * u};
}

// Small sizes: each cell a rectangle stepped along the arch, lines drawn without smoothing.
void drawSteppedCanopy(QPainter &p, int size)
{
    // Only the centre of the arch is used here; the cells get their places from the edges and tops
    // below.
    const Arch a = archFor(size);
    const int margin = std::max(1, static_cast<int>(std::round(size / 16.0)));
    const int width = size - 2 * margin;
    const int thickness = std::max(3, static_cast<int>(std::round(size * 0.17)));
    const bool outlined = size >= 32;

    std::array<int, kCells + 1> edge{};
    for (int i = 0; i <= kCells; ++i) {
        // Each edge is rounded from its exact place instead of adding up rounded widths, so the
        // last one lands on the margin. At 24 pixels the edges are 2, 5, 8, 11, 13, 16, 19 and 22:
        // the middle cell is one pixel narrower and the wing stays symmetrical.
        edge[i] = margin + static_cast<int>(std::lround(static_cast<double>(i) * width / kCells));
    }
    std::array<int, kCells> top{};
    for (int i = 0; i < kCells; ++i) {
        const double mid = (edge[i] + edge[i + 1]) / 2.0 - a.cx;
        // Runs from near -1 at the left tip through 0 in the middle to near 1 at the right, and
        // its square lowers the cells towards the tips. At 32 pixels the middle cell starts at row
        // 3 and the outer ones at row 7.
        const double t = mid / (width / 2.0);
        top[i] = static_cast<int>(std::lround(std::round(size * 0.08) + std::round(size * 0.16) * t * t));
    }

    // Lines first, so the wing covers their upper ends.
    const int jumperTop = static_cast<int>(a.cy);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kLine, 1));
    // Both lists are symmetrical about the middle, as rib r on the left has its partner 7 - r on
    // the right.
    const std::array<int, 4> fewRibs{0, 2, 5, 7};
    const std::array<int, 6> moreRibs{0, 1, 3, 4, 6, 7};
    auto drawLineFrom = [&](int rib) {
        // An edge is the first column of the cell to its right. The last rib has no such cell, so
        // it steps back one column to stay under the wing.
        const int x = rib == kCells ? edge[rib] - 1 : edge[rib];
        // The last rib borrows the height of the last cell.
        const int cell = std::min(rib, kCells - 1);
        const int y = top[cell] + thickness;
        p.drawLine(QPointF(x, y), shoulder(size, jumperTop, x < a.cx));
    };
    if (outlined) {
        for (int rib : moreRibs) {
            drawLineFrom(rib);
        }
    } else {
        for (int rib : fewRibs) {
            drawLineFrom(rib);
        }
    }

    if (outlined) {
        // The outlines of all cells come before the first fill. Drawn together with its cell, an
        // outline would cut one pixel into the neighbour already painted.
        for (int i = 0; i < kCells; ++i) {
            p.fillRect(QRect(edge[i], top[i], edge[i + 1] - edge[i], thickness).adjusted(-1, -1, 1, 1), kInk);
        }
    }
    for (int i = 0; i < kCells; ++i) {
        const QRect cell(edge[i], top[i], edge[i + 1] - edge[i], thickness);
        const int mouth = outlined ? 2 : 1;
        p.fillRect(cell, cellColour(i));
        // Darkens the lowest one or two rows of the cell as its mouth.
        p.fillRect(cell.adjusted(0, thickness - mouth, 0, 0), cellColour(i).darker(170));
    }
    // Drawn last, so that the body covers the lower ends of the lines.
    drawJumper(p, size, size / 2, jumperTop);
}

// Goes along the outer arc from one angle to the other and back along the inner arc, so the
// outline closes without crossing itself. steps is the number of straight pieces per arc and must
// be at least 1; 12 steps give 26 points.
QPolygonF cellShape(const Arch &a, double inner, double outer, double from, double to, int steps)
{
    QPolygonF shape;
    for (int s = 0; s <= steps; ++s) {
        shape << a.at(outer, from + (to - from) * s / steps);
    }
    for (int s = steps; s >= 0; --s) {
        shape << a.at(inner, from + (to - from) * s / steps);
    }
    return shape;
}

// Larger sizes: a smooth arch with radial ribs and the cell mouths on the leading edge. Below 128 pixels
// the lines stay one sharp pixel wide and the two middle ribs carry none, so they do not merge.
void drawSmoothCanopy(QPainter &p, int size)
{
    const Arch a = archFor(size);
    const double pen = size / 64.0;
    const int jumperTop = static_cast<int>(a.cy);
    const bool fine = size >= 128;

    // Without smoothing a pen of width 1 gives full-strength pixels; smoothing would spread the
    // thin lines into grey.
    p.setRenderHint(QPainter::Antialiasing, fine);
    p.setPen(QPen(kLine, fine ? pen * 0.75 : 1.0));
    for (int rib = 0; rib <= kCells; ++rib) {
        if (!fine && (rib == 3 || rib == 4)) {
            continue;
        }
        // Doubling the rib number avoids halving seven: ribs 0 to 3 go to the left shoulder and 4
        // to 7 to the right.
        p.drawLine(a.at(a.inner, a.ribAngle(rib)), shoulder(size, jumperTop, 2 * rib < kCells));
    }
    // The wing is smoothed at every size drawn here, whatever was set for the lines.
    p.setRenderHint(QPainter::Antialiasing, true);

    const int steps = 12;
    const double thickness = a.outer - a.inner;
    for (int i = 0; i < kCells; ++i) {
        const double from = a.ribAngle(i);
        const double to = a.ribAngle(i + 1);
        const QColor colour = cellColour(i);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(cellShape(a, a.inner, a.outer, from, to, steps));

        // The cell mouth: a darker opening in the lower part of the leading edge, inset from the ribs.
        const double inset = (to - from) * 0.14;
        p.setBrush(colour.darker(165));
        // The opening takes the band from 12 to 50 percent of the thickness, counted from the
        // inner arc, and leaves 14 percent of the cell's angle free at each side.
        p.drawPolygon(cellShape(a, a.inner + thickness * 0.12, a.inner + thickness * 0.5, from + inset,
                                to - inset, steps));
        // A light strip near the outer arc; at smaller sizes it would be only about a pixel thick.
        if (size >= 128) {
            p.setBrush(colour.lighter(135));
            p.drawPolygon(cellShape(a, a.outer - thickness * 0.2, a.outer - thickness * 0.08, from + inset,
                                    to - inset, steps));
        }
    }

    // Without this the outline polygon below would be filled and paint over the whole wing.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, pen * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Ribs 0 and kCells are left to the outline, whose two straight ends run along them.
    for (int rib = 1; rib < kCells; ++rib) {
        p.drawLine(a.at(a.inner, a.ribAngle(rib)), a.at(a.outer, a.ribAngle(rib)));
    }
    p.drawPolygon(cellShape(a, a.inner, a.outer, a.ribAngle(0), a.ribAngle(kCells), 48));

    drawJumper(p, size, size / 2, jumperTop);
}

QImage canopyIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The limit also sends the 29-pixel canopy of the About picture to the stepped drawing.
    if (size <= 32) {
        drawSteppedCanopy(p, size);
    } else {
        drawSmoothCanopy(p, size);
    }
    return image;
}

// A sheet with one row per fabric: a colour chip and, right of it, the code and the names as bars.
QImage colourMapIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // At 16 pixels the border would come out as 0, so one pixel is the least.
    const int margin = std::max(1, size / 16);
    const int border = std::max(1, size / 32);
    const QRect sheet(margin, margin, size - 2 * margin, size - 2 * margin);
    p.fillRect(sheet, kInk);
    p.fillRect(sheet.adjusted(border, border, -border, -border), Qt::white);

    int contentTop = sheet.top() + border;
    if (size >= 32) {
        const int bar = size / 8;
        // The bar comes first and the ink line goes directly under it: contentTop is moved past
        // both, and the line is then drawn just above the new contentTop.
        p.fillRect(sheet.left() + border, contentTop, sheet.width() - 2 * border, bar, kTurquoise);
        contentTop += bar + border;
        p.fillRect(sheet.left() + border, contentTop - border, sheet.width() - 2 * border, border, kInk);
    }

    static const std::array<QColor, 6> chips{kRed, kYellow, kKellyGreen, kRoyalBlue, kMagenta, kOrange};
    // Must not exceed the number of chips, since the row number picks the colour.
    const int rows = size < 22 ? 3 : size < 64 ? 4 : 5;
    const int pad = std::max(1, size / 24);
    const int innerLeft = sheet.left() + border + pad;
    // QRect::right() and bottom() name the last pixel inside, so the added 1 turns them into the
    // edges just beyond the content.
    const int innerRight = sheet.right() - border - pad + 1;
    const int innerBottom = sheet.bottom() - border - pad + 1;
    // Division drops the remainder, and top0 puts half of it above the first row. At 48 pixels 29
    // rows of pixels are shared by 4 fabrics: the pitch is 7, the chip 6 and the first chip starts
    // at 13.
    const int pitch = (innerBottom - contentTop - pad) / rows;
    const int chip = pitch - std::max(1, pitch / 4);
    const int top0 = contentTop + pad + (innerBottom - contentTop - pad - pitch * rows) / 2;

    const QColor codeInk(90, 90, 104);
    const QColor nameInk(168, 168, 180);
    for (int r = 0; r < rows; ++r) {
        const int y = top0 + r * pitch;
        if (size >= 48) {
            // From 48 pixels on there is room for an ink frame, made by laying the colour inside a
            // larger ink square.
            const int edge = std::max(1, chip / 10);
            p.fillRect(innerLeft, y, chip, chip, kInk);
            p.fillRect(innerLeft + edge, y + edge, chip - 2 * edge, chip - 2 * edge, chips[r]);
        } else {
            p.fillRect(innerLeft, y, chip, chip, chips[r]);
        }

        const int textLeft = innerLeft + chip + std::max(1, pitch / 3);
        const int textWidth = innerRight - textLeft;
        const int barHeight = std::max(1, chip / (size >= 48 ? 4 : 3));
        const int barTop = y + (chip - barHeight) / 2;
        if (size < 48) {
            // Every second bar is a quarter shorter, so the rows look like text of uneven length.
            const int length = textWidth - (r % 2) * (textWidth / 4);
            p.fillRect(textLeft, barTop, length, barHeight, codeInk);
        } else {
            // Code, English name and Russian name, as a list of fabrics reads.
            const int gap = std::max(2, size / 32);
            const int code = textWidth / 4;
            // Both name columns are equally wide and the bars in them are shortened in a cycle of
            // three rows. At 48 pixels each column is 8 wide; the first three rows get 8, 6 and 4
            // in the first column and 6, 4 and 8 in the second.
            const int english = (textWidth - code - 2 * gap) / 2 - (r % 3) * gap;
            const int russian = (textWidth - code - 2 * gap) / 2 - ((r + 1) % 3) * gap;
            p.fillRect(textLeft, barTop, code, barHeight, codeInk);
            p.fillRect(textLeft + code + gap, barTop, english, barHeight, nameInk);
            // Starts after the full width of the column before it, not after its shortened bar,
            // which keeps the left ends aligned.
            p.fillRect(textLeft + code + gap + (textWidth - code - 2 * gap) / 2 + gap, barTop, russian,
                       barHeight, nameInk);
        }
    }
    return image;
}

// The word "Tovrila" as two-pixel strokes; '#' is ink. Glyphs stand on a common baseline.
struct Glyph {
    // Has to match the longest row, since drawWord moves on by this number and not by the length
    // of the strings. Empty strings are blank rows.
    int width;
    std::array<const char *, 11> rows;
};

const std::array<Glyph, 7> kWordGlyphs{{
    {8,
     {"########", "########", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
      "...##...", "...##...", "...##..."}},
    {7, {"", "", "", ".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."}},
    {8,
     {"", "", "", "##....##", "##....##", "##....##", ".##..##.", ".##..##.", "..####..", "..####..",
      "...##..."}},
    {6, {"", "", "", "##.###", "######", "###...", "##....", "##....", "##....", "##....", "##...."}},
    {2, {"##", "##", "", "##", "##", "##", "##", "##", "##", "##", "##"}},
    {2, {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
    {7, {"", "", "", ".#####.", ".....##", ".######", "#######", "##...##", "##...##", "#######", ".###.##"}},
}};

// The word takes 46 columns and 11 rows from the given corner, which the caller has to keep inside
// the image.
void drawWord(QImage &image, int left, int top, const QColor &ink)
{
    int x = left;
    for (const Glyph &glyph : kWordGlyphs) {
        for (int row = 0; row < 11; ++row) {
            const char *line = glyph.rows[row];
            for (int col = 0; line[col] != '\0'; ++col) {
                if (line[col] == '#') {
                    image.setPixelColor(x + col, top + row, ink);
                }
            }
        }
        // One empty column separates the letters.
        x += glyph.width + 1;
    }
}

// 88 x 31, 256 colours: a sky with the canopy on the left and the program's name on the right.
QImage aboutPicture()
{
    const int width = 88;
    const int height = 31;
    QImage image(width, height, QImage::Format_RGB32);
    const QColor skyTop(70, 130, 215);
    const QColor skyBottom(190, 225, 250);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row exactly the lower sky colour.
        const double t = static_cast<double>(y) / (height - 1);
        const QColor row(
            static_cast<int>(std::lround(skyTop.red() + (skyBottom.red() - skyTop.red()) * t)),
            static_cast<int>(std::lround(skyTop.green() + (skyBottom.green() - skyTop.green()) * t)),
            static_cast<int>(std::lround(skyTop.blue() + (skyBottom.blue() - skyTop.blue()) * t)));
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, row);
        }
    }
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // drawWord sets pixels directly.
        QPainter p(&image);
        p.drawImage(2, 1, canopyIcon(29));
        p.setPen(QPen(kInk, 1));
        // A rectangle drawn with a one-pixel pen covers one pixel more than its width and height,
        // hence the subtraction.
        p.drawRect(0, 0, width - 1, height - 1);
    }
    // The dark copy lies one pixel right and down as a shadow, so it must be drawn before the
    // white one.
    drawWord(image, 36, 11, QColor(0, 8, 108));
    drawWord(image, 35, 10, Qt::white);

    QVector<QRgb> table;
    QHash<QRgb, int> index;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            // Colours are numbered in order of first appearance, so the table reproduces the
            // picture exactly, with no dithering or nearest match.
            if (!index.contains(c)) {
                index.insert(c, static_cast<int>(table.size()));
                table.push_back(c);
            }
        }
    }
    if (table.size() > 256) {
        std::fprintf(stderr, "make_icons: the About picture has %d colours\n",
                     static_cast<int>(table.size()));
        // The null image makes save fail, which in turn gives the program its error exit code.
        return {};
    }
    // Fills the table up to 256 entries; no pixel refers to the added ones.
    while (table.size() < 256) {
        table.push_back(qRgb(0, 0, 0));
    }
    QImage indexed(width, height, QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In an indexed image setPixel takes the table index instead of a colour. The same
            // pixels were scanned above, so each colour is found.
            indexed.setPixel(x, y, static_cast<uint>(index.value(image.pixel(x, y))));
        }
    }
    return indexed;
}

// SVG of the main icon. Coordinates are written with two decimals, so the same drawing makes the same
// file on every machine.
QString Number(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString PathData(const QPolygonF &shape)
{
    QString d;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + Number(shape[i].x()) + QLatin1Char(',') +
             Number(shape[i].y());
    }
    return d + QStringLiteral(" Z");
}

QString Colour(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QString SvgDocument(int side, const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n")
               .arg(side) +
           body + QStringLiteral("</svg>\n");
}

// The large icon's drawing on a 256-unit canvas: lines, the cells with their mouths and highlights, the
// ribs and the outline, then the jumper.
QString ScalableCanopy()
{
    const int size = 256;
    const Arch a = archFor(size);
    const double pen = size / 64.0;
    const double u = size / 64.0;
    const int jumperTop = static_cast<int>(a.cy);
    const double thickness = a.outer - a.inner;
    const int steps = 12;
    QString body;
    body += QStringLiteral("  <g stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\">\n")
                .arg(Colour(kLine), Number(pen * 0.75));
    for (int rib = 0; rib <= kCells; ++rib) {
        const QPointF from = a.at(a.inner, a.ribAngle(rib));
        const QPointF to = shoulder(size, jumperTop, 2 * rib < kCells);
        body += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(Number(from.x()), Number(from.y()), Number(to.x()), Number(to.y()));
    }
    body += QStringLiteral("  </g>\n");
    for (int i = 0; i < kCells; ++i) {
        const double from = a.ribAngle(i);
        const double to = a.ribAngle(i + 1);
        const double inset = (to - from) * 0.14;
        const QColor colour = cellColour(i);
        body += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
                    .arg(Colour(colour), PathData(cellShape(a, a.inner, a.outer, from, to, steps)));
        body += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
                    .arg(Colour(colour.darker(165)),
                         PathData(cellShape(a, a.inner + thickness * 0.12, a.inner + thickness * 0.5,
                                            from + inset, to - inset, steps)));
        body += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
                    .arg(Colour(colour.lighter(135)),
                         PathData(cellShape(a, a.outer - thickness * 0.2, a.outer - thickness * 0.08,
                                            from + inset, to - inset, steps)));
    }
    body += QStringLiteral("  <g fill=\"none\" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" "
                           "stroke-linejoin=\"round\">\n")
                .arg(Colour(kInk), Number(pen * 1.5));
    for (int rib = 1; rib < kCells; ++rib) {
        const QPointF from = a.at(a.inner, a.ribAngle(rib));
        const QPointF to = a.at(a.outer, a.ribAngle(rib));
        body += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(Number(from.x()), Number(from.y()), Number(to.x()), Number(to.y()));
    }
    body += QStringLiteral("    <path d=\"%1\"/>\n")
                .arg(PathData(cellShape(a, a.inner, a.outer, a.ribAngle(0), a.ribAngle(kCells), 48)));
    body += QStringLiteral("  </g>\n");
    const double cx = size / 2;
    body += QStringLiteral("  <circle fill=\"%1\" cx=\"%2\" cy=\"%3\" r=\"%4\"/>\n")
                .arg(Colour(kInk), Number(cx), Number(jumperTop + 2.5 * u), Number(2.5 * u));
    body += QStringLiteral("  <rect fill=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%4\" rx=\"%5\"/>\n")
                .arg(Colour(kRed), Number(cx - 3 * u), Number(jumperTop + 5.5 * u), Number(6 * u),
                     Number(1.5 * u));
    body += QStringLiteral("  <g stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\">\n")
                .arg(Colour(kInk), Number(2 * u));
    for (const double side : {-1.0, 1.0}) {
        body += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(Number(cx + side * 1.5 * u), Number(jumperTop + 11.5 * u), Number(cx + side * 2 * u),
                         Number(size - 2 * u));
    }
    body += QStringLiteral("  </g>\n");
    return SvgDocument(size, body);
}

// The symbolic icon: the same arch and jumper in one colour on 16 units, the cells apart by a gap
// instead of an ink rib, two lines a side, thick enough to show at 16 pixels.
QString SymbolicCanopy()
{
    const int size = 16;
    const Arch a = archFor(size);
    const double gap = 0.05;
    QString cells;
    for (int i = 0; i < kCells; ++i) {
        const double from = a.ribAngle(i) + (i == 0 ? 0 : gap / 2);
        const double to = a.ribAngle(i + 1) - (i == kCells - 1 ? 0 : gap / 2);
        cells += (cells.isEmpty() ? QString() : QStringLiteral(" ")) +
                 PathData(cellShape(a, a.inner, a.outer, from, to, 6));
    }
    const int jumperTop = static_cast<int>(a.cy);
    const double cx = size / 2.0;
    QString body;
    body += QStringLiteral("  <g fill=\"#2e3436\">\n");
    body += QStringLiteral("    <path d=\"%1\"/>\n").arg(cells);
    body += QStringLiteral("    <circle cx=\"%1\" cy=\"%2\" r=\"1\"/>\n")
                .arg(Number(cx), Number(jumperTop + 0.5));
    body += QStringLiteral("    <rect x=\"%1\" y=\"%2\" width=\"2\" height=\"%3\" rx=\"0.5\"/>\n")
                .arg(Number(cx - 1), Number(jumperTop + 1.5), Number(size - jumperTop - 1.5));
    body += QStringLiteral("  </g>\n");
    body += QStringLiteral("  <g stroke=\"#2e3436\" stroke-width=\"0.75\" stroke-linecap=\"round\">\n");
    for (const int rib : {0, 2, 5, 7}) {
        const QPointF from = a.at(a.inner, a.ribAngle(rib));
        const QPointF to(rib < kCells / 2.0 ? cx - 0.6 : cx + 0.6, jumperTop + 1.5);
        body += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(Number(from.x()), Number(from.y()), Number(to.x()), Number(to.y()));
    }
    body += QStringLiteral("  </g>\n");
    return SvgDocument(size, body);
}

bool saveText(const QString &text, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool save(const QImage &image, const QString &path)
{
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir(folder).mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "make_icons: cannot create %s/icons\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (int size : kIconSizes) {
        ok = save(canopyIcon(size), QStringLiteral("%1/icons/tovrila-%2.png").arg(folder).arg(size)) && ok;
        ok = save(colourMapIcon(size),
                  QStringLiteral("%1/icons/tovrila-colours-%2.png").arg(folder).arg(size)) &&
             ok;
    }
    ok = saveText(ScalableCanopy(), folder + QStringLiteral("/icons/tovrila.svg")) && ok;
    ok = saveText(SymbolicCanopy(), folder + QStringLiteral("/icons/tovrila-symbolic.svg")) && ok;
    ok = save(aboutPicture(), folder + QStringLiteral("/about.png")) && ok;
    return ok ? 0 : 1;
}
