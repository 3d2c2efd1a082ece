#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The pattern buffer of one wipe.
using PByte = std::vector<std::uint8_t>;

constexpr std::int64_t KB(std::int32_t Count)
{
    return std::int64_t{Count} * 1024;
}

constexpr std::int64_t MB(std::int32_t Count)
{
    return KB(Count) * 1024;
}

// The length of the pattern buffer, and so of each write, for a file of this size.
std::int32_t BufferLength(std::int64_t Size);

// The number of files below a folder, at every depth. A link to a folder counts 0, and any other
// path that is no folder counts 1.
std::int32_t CountFiles(const std::string& Path);

// The user's folder for the settings, with a backslash at its end. It is created when missing.
std::string SettingsFolder();

// Draws the bitmap at (X, Y), all but its pixels of TransparentColor. The bitmap must not be
// selected into any device context, and is left as it was.
void DrawTransparentBitmap(HDC DC, HBITMAP Bitmap, std::int32_t X, std::int32_t Y,
                           COLORREF TransparentColor);
