#include "engine/uUtil.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/Registry.h"

namespace {

// An off-screen surface that owns its bitmap.
class TScratch {
public:
    TScratch(HDC Like, HBITMAP NewBitmap)
        : Context(CreateCompatibleDC(Like)), Bitmap(NewBitmap), Selection(Context.get(), NewBitmap)
    {
    }

    HDC DC() const { return Context.get(); }

private:
    TMemoryDC Context;
    TBitmapHandle Bitmap;
    TSelection Selection;
};

std::string ApplicationDataFolder()
{
    TRegistry registry(HKEY_CURRENT_USER);
    registry.OpenKey(R"(Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)", false);
    for (const char* name : {"AppData", "Local AppData"}) {
        if (registry.ValueExists(name))
            return registry.ReadString(name);
    }
    return "C:";
}

} // namespace

std::int32_t BufferLength(std::int64_t Size)
{
    static constexpr struct {
        std::int64_t Below, Length;
    } Lengths[] = {{KB(512), KB(32) - 1}, {MB(2), KB(64) - 1}, {MB(16), KB(128) - 1}};

    for (const auto& row : Lengths) {
        if (Size < row.Below)
            return static_cast<std::int32_t>(row.Length);
    }
    return KB(256) - 1;
}

std::int32_t CountFiles(const std::string& Path)
{
    const TEntryKind kind = Examine(Path).Kind;
    if (kind != TEntryKind::Folder)
        return kind == TEntryKind::LinkToFolder ? 0 : 1;

    std::int32_t count = 0;
    TSearchRec entry;
    for (DWORD status = FindFirst(Path, entry); status == ERROR_SUCCESS; status = FindNext(entry))
        count += entry.IsFolder ? CountFiles(Path + '\\' + entry.Name) : 1;
    return count;
}

std::string SettingsFolder()
{
    const std::string folder = ApplicationDataFolder() + R"(\Tarnveld\Purgix\)";
    ForceDirectories(folder);
    return folder;
}

void DrawTransparentBitmap(HDC DC, HBITMAP Bitmap, std::int32_t X, std::int32_t Y,
                           COLORREF TransparentColor)
{
    BITMAP header{};
    if (!GetObjectA(Bitmap, sizeof header, &header))
        return;
    // Deleting this context lets go of the caller's bitmap.
    const TMemoryDC sourceContext(CreateCompatibleDC(DC));
    const HDC source = sourceContext.get();
    SelectObject(source, Bitmap);
    POINT size{header.bmWidth, header.bmHeight};
    DPtoLP(source, &size, 1);

    const TScratch inverse(DC, CreateBitmap(size.x, size.y, 1, 1, nullptr));
    const TScratch mask(DC, CreateBitmap(size.x, size.y, 1, 1, nullptr));
    const TScratch composition(DC, CreateCompatibleBitmap(DC, size.x, size.y));
    const TScratch saved(DC, CreateCompatibleBitmap(DC, size.x, size.y));
    SetMapMode(source, GetMapMode(DC));
    const auto transfer = [&](HDC To, HDC From, DWORD Operation) {
        BitBlt(To, 0, 0, size.x, size.y, From, 0, 0, Operation);
    };

    transfer(saved.DC(), source, SRCCOPY);
    // In monochrome, just the pixels of the source's background colour come out white.
    const COLORREF background = SetBkColor(source, TransparentColor);
    transfer(mask.DC(), source, SRCCOPY);
    SetBkColor(source, background);
    transfer(inverse.DC(), mask.DC(), NOTSRCCOPY);

    // Each side is blacked out where the other shows. Joining them off-screen avoids flicker.
    BitBlt(composition.DC(), 0, 0, size.x, size.y, DC, X, Y, SRCCOPY);
    transfer(composition.DC(), mask.DC(), SRCAND);
    transfer(source, inverse.DC(), SRCAND);
    transfer(composition.DC(), source, SRCPAINT);
    BitBlt(DC, X, Y, size.x, size.y, composition.DC(), 0, 0, SRCCOPY);
    transfer(source, saved.DC(), SRCCOPY);
}
