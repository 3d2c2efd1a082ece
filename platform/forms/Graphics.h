#pragma once

#include "platform/runtime/System.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A picture as a plain value. It holds no GDI object.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xXXRRGGBB, the top row first.

    // Draws the whole picture into the rectangle from the origin to (ToWidth, ToHeight).
    void Draw(HDC DC, int ToWidth, int ToHeight) const;
};

// These raise when the resource is missing from our own module, or the data is damaged.
std::string_view LoadDataResource(const std::string& Name);
TBitmap LoadBitmapResource(const std::string& Name);
TBitmap DecodeJpeg(std::string_view Data);
