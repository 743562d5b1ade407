/*
 * Turns the calls of a drawing routine into data a test can compare: texts with their positions,
 * and the last font chosen. The resolution is fixed at construction, so positions computed from it
 * are repeatable.
 */
#pragma once

#include "order/PrintPage.h"

#include <ostream>
#include <string>
#include <vector>

// A page that keeps everything drawn on it, in order.
class RecordingPage : public PrintPage
{
public:
    struct Text {
        int x;
        int y;
        std::string text;
        bool operator==(const Text &) const = default;
    };

    RecordingPage(int dpiX, int dpiY) : dpiX(dpiX), dpiY(dpiY) {}

    int DpiX() const override { return dpiX; }
    int DpiY() const override { return dpiY; }
    void SelectFont(std::string_view face, int cellHeight) override
    {
        fontFace = face;
        fontHeight = cellHeight;
        // Keeps the order of font and text: 0 means the last font was chosen before any text, -1
        // that none was.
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
};

inline std::ostream &operator<<(std::ostream &out, const RecordingPage::Text &t)
{
    return out << "(" << t.x << ", " << t.y << ", \"" << t.text << "\")";
}
