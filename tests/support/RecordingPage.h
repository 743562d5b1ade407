#pragma once

#include "order/PrintPage.h"

#include <ostream>
#include <string>
#include <vector>

// A page that keeps everything drawn on it, in order. Its font is a fixed-pitch one whose characters are
// CharacterWidth() wide, 0.6 of the cell rounded up, as wide as Courier's are at most; the printable
// width is 8 inches unless a test gives one.
class RecordingPage : public PrintPage
{
public:
    struct Text {
        int x;
        int y;
        std::string text;
        bool operator==(const Text &) const = default;
    };

    RecordingPage(int dpiX, int dpiY, int printableWidth = 0)
        : dpiX(dpiX), dpiY(dpiY), printableWidth(printableWidth > 0 ? printableWidth : 8 * dpiX)
    {
    }

    int DpiX() const override { return dpiX; }
    int DpiY() const override { return dpiY; }
    int PrintableWidth() const override { return printableWidth; }
    int CharacterWidth() const { return (3 * fontHeight + 4) / 5; }
    int TextWidth(std::string_view utf8) const override
    {
        int characters = 0;
        for (const unsigned char c : utf8)
            characters += (c & 0xC0) != 0x80;
        return characters * CharacterWidth();
    }
    void SelectFont(std::string_view face, int cellHeight) override
    {
        fontFace = face;
        fontHeight = cellHeight;
        textsBeforeFont = static_cast<int>(texts.size());
        ++fontSelections;
    }
    void DrawText(int x, int y, std::string_view utf8) override
    {
        texts.push_back({x, y, std::string(utf8)});
    }

    // The first text that reads exactly this, or nullptr.
    const Text *Find(std::string_view text) const
    {
        // The result points into texts, so a later DrawText may leave it dangling.
        for (const Text &t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

    std::vector<Text> texts;
    std::string fontFace;
    int fontHeight = 0;
    int fontSelections = 0;
    int textsBeforeFont = -1;

private:
    int dpiX;
    int dpiY;
    int printableWidth;
};

inline std::ostream &operator<<(std::ostream &out, const RecordingPage::Text &t)
{
    return out << "(" << t.x << ", " << t.y << ", \"" << t.text << "\")";
}
