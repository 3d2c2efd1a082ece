#include "engine/uUtil.h"
#include "tests/support/Test.h"

#include <algorithm>

TEST_CASE_FIXTURE(TSandbox, "CountFiles counts the files at every depth, and stays inside")
{
    File("tree\\hidden", "", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    for (const char* name : {"tree\\sub\\1", "tree\\sub\\deep\\2", "names\\a\\1", "names\\a\\2",
                             "names\\a\\3", "names\\\u0101\\1", "names\\a.\\1", "locked\\1"})
        File(name);
    Folder("empty\\too");
    LinkToFolder("tree\\link", "names");
    const auto held = Hold("locked");

    const std::pair<std::string, int> counts[] = {
        {"tree", 3},  {"tree\\", 3}, {"tree\\link", 0}, {"tree\\hidden", 1}, {"missing", 1},
        {"empty", 0}, {"locked", 0}, {"names\\a.", 1},  {"names", 3 + 1 + 1}};
    for (const auto& [name, count] : counts)
        CHECK_MESSAGE(CountFiles(Path(name)) == count, name);
}

TEST_CASE_FIXTURE(TSandbox, "SettingsFolder")
{
    SetShellFolder("Local AppData", Path("local"));
    SUBCASE("takes AppData as it stands, and creates the folder")
    {
        SetShellFolder("AppData", Path("%OS%\\new\\"), REG_EXPAND_SZ);
        CHECK(SettingsFolder() == Path(R"(%OS%\new\\Tarnveld\Purgix\)"));
        CHECK(Exists(R"(%OS%\new\Tarnveld\Purgix)"));
    }
    SUBCASE("falls back only when a value is missing")
    {
        const auto outsideTheSandbox = HOOK(CreateDirectoryA, FailWith(ERROR_ACCESS_DENIED));
        SetShellFolder("AppData", "");
        CHECK(SettingsFolder() == R"(\Tarnveld\Purgix\)");
        RegDeleteKeyValueA(HKEY_CURRENT_USER, ShellFoldersKey, "AppData");
        CHECK(SettingsFolder() == Path(R"(local\Tarnveld\Purgix\)"));
        RegDeleteKeyA(HKEY_CURRENT_USER, ShellFoldersKey);
        CHECK(SettingsFolder() == R"(C:\Tarnveld\Purgix\)");
    }
    SUBCASE("raises for a value that is no text")
    {
        SetShellFolder("AppData", Path("binary"), REG_BINARY);
        CHECK_THROWS_WITH(SettingsFolder(), "Invalid data type for 'AppData'");
        CHECK(Names().empty());
    }
}

TEST_CASE("DrawTransparentBitmap copies all but one colour, and leaves nothing else changed")
{
    using TPixels = std::vector<std::uint32_t>;
    const auto pixelsOf = [](HBITMAP Bitmap, std::size_t Count) {
        TPixels pixels(Count);
        GetBitmapBits(Bitmap, static_cast<LONG>(Count * 4), pixels.data());
        return pixels;
    };
    constexpr std::uint32_t Key = 0xFF00FF, Near = 0xFF00FE, White = 0xFFFFFF, Back = 0x336699;
    const TPixels source = {Key, Near, 0, White};
    const TBitmapHandle picture(CreateBitmap(2, 2, 1, 32, source.data()));
    const TBitmapHandle canvas(CreateBitmap(4, 3, 1, 32, TPixels(12, Back).data()));
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    const TSelection selection(context.get(), canvas.get());

    std::vector<HGDIOBJ> created;
    const auto record = [&] {
        return [&](auto Real, auto... Arguments) {
            const auto object = Real(Arguments...);
            created.push_back(object);
            return object;
        };
    };
    const auto contexts = HOOK(CreateCompatibleDC, record());
    const auto masks = HOOK(CreateBitmap, record());
    const auto bitmaps = HOOK(CreateCompatibleBitmap, record());
    DrawTransparentBitmap(context.get(), picture.get(), 1, 1, Key);

    CHECK(pixelsOf(canvas.get(), 12) == TPixels{Back, Back, Back, Back, //
                                                Back, Back, Near, Back, //
                                                Back, 0, White, Back});
    CHECK(pixelsOf(picture.get(), 4) == source);
    CHECK(created.size() == 9);
    CHECK(std::ranges::none_of(created, GetObjectType));
    CHECK(SelectObject(context.get(), picture.get())); // No other context holds on to it.
}
