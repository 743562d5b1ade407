#pragma once

#include <cstdint>

// A colour as the engine, the file format and the palette see it: 0x00BBGGRR, red in the low byte.
using COLORREF = std::uint32_t;

// A failed pixel read, and also the end marker of the fabric palette.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;

constexpr COLORREF MakeColour(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// 0 is the seven-cell canopy and 1 the nine-cell one; it is always the main window's tab index.
// Any other value names no canopy and every operation given it does nothing.
using CanopyKind = int;
inline constexpr CanopyKind kSevenCell = 0;
inline constexpr CanopyKind kNineCell = 1;
