#include "platform/forms/Graphics.h"

#include "platform/runtime/Handles.h"

#include <cstdio> // jpeglib.h uses FILE without declaring it.

#include <jpeglib.h>

namespace {

BITMAPINFO Describe(const TBitmap& Bitmap)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Bitmap.Width;
    info.bmiHeader.biHeight = -Bitmap.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

TBitmap BlankBitmap(int Width, int Height)
{
    return {Width, Height, std::vector<std::uint32_t>(std::size_t{1} * Width * Height)};
}

} // namespace

void TBitmap::Draw(HDC DC, int ToWidth, int ToHeight) const
{
    const BITMAPINFO info = Describe(*this);
    SetStretchBltMode(DC, HALFTONE);
    StretchDIBits(DC, 0, 0, ToWidth, ToHeight, 0, 0, Width, Height, Pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

std::string_view LoadDataResource(const std::string& Name)
{
    const HRSRC found = FindResourceA(OwnModule(), Name.c_str(), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(OwnModule(), found) : nullptr;
    if (!loaded)
        throw Exception("Resource " + Name + " not found");
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(OwnModule(), found)};
}

TBitmap LoadBitmapResource(const std::string& Name)
{
    const TBitmapHandle handle(static_cast<HBITMAP>(
        LoadImageA(OwnModule(), Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP header{};
    if (!GetObjectA(handle.get(), sizeof header, &header))
        throw Exception("Resource " + Name + " not found");

    TBitmap bitmap = BlankBitmap(header.bmWidth, header.bmHeight);
    BITMAPINFO info = Describe(bitmap);
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    if (!GetDIBits(context.get(), handle.get(), 0, bitmap.Height, bitmap.Pixels.data(), &info,
                   DIB_RGB_COLORS))
        throw Exception("Cannot read the picture " + Name);
    return bitmap;
}

TBitmap DecodeJpeg(std::string_view Data)
{
    // The library's own handlers would print, and end the process. On x64 Windows every function
    // has unwind data, so an exception passes through its C frames.
    jpeg_error_mgr errors{};
    jpeg_decompress_struct decoder{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { throw Exception("Cannot decode the JPEG picture"); };
    errors.output_message = [](j_common_ptr) {};
    const TOwned<j_decompress_ptr, jpeg_destroy_decompress> owner(&decoder);

    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(Data.data()),
                 static_cast<unsigned long>(Data.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&decoder);

    TBitmap bitmap = BlankBitmap(decoder.output_width, decoder.output_height);
    for (std::size_t start = 0; start < bitmap.Pixels.size(); start += bitmap.Width) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&bitmap.Pixels[start]);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    return bitmap;
}
