#include "tests/shellext/Library.h"

namespace {

struct TFixture : TSandbox, TLibrary {};

using TMenu = TOwned<HMENU, DestroyMenu>;

std::string CommandString(IContextMenu* Handler, UINT Kind, UINT Room = 64, HRESULT Answer = S_OK)
{
    char text[64] = "untouched";
    CHECK(Handler->GetCommandString(3, Kind, nullptr, text, Room) == Answer);
    return text;
}

} // namespace

TEST_CASE_FIXTURE(TFixture, "the item is added where the shell says, when its flags admit items")
{
    const auto handler = Handler();
    const TMenu menu(CreatePopupMenu());
    for (const UINT flags : {0x0, 0x1, 0x2, 0x6, 0x8, 0x18, 0x86, 0x88, 0x101, 0x416})
        CHECK_MESSAGE(handler->QueryContextMenu(menu.get(), 0, 50, 99, flags) == E_FAIL, flags);
    CHECK(GetMenuItemCount(menu.get()) == 0);
    for (const UINT flags : {0x4, 0x5, 0xC, 0x10, 0x80, 0x84, 0x100, 0x180})
        CHECK_MESSAGE(handler->QueryContextMenu(menu.get(), 0, 50, 99, flags) == 1, flags);

    CHECK(handler->QueryContextMenu(menu.get(), 2, 70, 99, CMF_EXPLORE) == 1);
    CHECK(GetMenuItemID(menu.get(), 2) == 70);
    CHECK((GetMenuState(menu.get(), 2, MF_BYPOSITION) & MF_OWNERDRAW));
    char text[64] = "";
    GetMenuStringA(menu.get(), 2, text, sizeof text, MF_BYPOSITION);
    CHECK(std::string(text) == "Purgix...");

    CHECK(handler->QueryContextMenu(menu.get(), 0, 0, 99, CMF_EXPLORE) == E_FAIL);
    CHECK(GetMenuItemID(menu.get(), 0) == 0);
    CHECK(handler->QueryContextMenu(nullptr, 0, 50, 99, CMF_EXPLORE) == E_FAIL); // Refused.
}

TEST_CASE_FIXTURE(TFixture, "the verb and the help texts")
{
    Folder("folder");
    File("file");
    const std::pair<TWidePaths, std::string> helps[] = {
        {{WidePath("folder")}, "Purgix entire folder."},
        {{WidePath("file")}, "Purgix this file."},
        {{WidePath("gone")}, "Purgix this file."},
        {{WidePath("folder"), WidePath("folder")}, "Purgix entire selection."},
        {{}, "Purgix entire selection."}};
    for (const auto& [paths, help] : helps)
        CHECK(CommandString(Handler(paths).Get(), GCS_HELPTEXTA) == help);

    const auto handler = Handler();
    CHECK(CommandString(handler.Get(), GCS_VERBA) == "Purgix");
    CHECK(CommandString(handler.Get(), GCS_VERBA, 4) == "Pur");
    CHECK(CommandString(handler.Get(), GCS_VERBA, 0) == "untouched");
    for (const UINT kind : {GCS_VALIDATEA, GCS_VALIDATEW})
        CHECK(CommandString(handler.Get(), kind) == "untouched");
    for (const UINT kind : {GCS_VERBW, GCS_HELPTEXTW})
        CHECK(CommandString(handler.Get(), kind, 32, E_NOTIMPL) == "untouched");
}

TEST_CASE_FIXTURE(TFixture, "calls that cannot be served get a failure code")
{
    const auto handler = Handler();
    CHECK(Select(handler.Get(), nullptr) == E_INVALIDARG);
    CHECK(FAILED(handler->InvokeCommand(nullptr)));
    CHECK(FAILED(handler->GetCommandString(0, GCS_VERBA, nullptr, nullptr, 64)));
    CHECK(FAILED(handler->QueryInterface(IID_IUnknown, nullptr)));
    for (const UINT message : {WM_MEASUREITEM, WM_DRAWITEM})
        CHECK(handler->HandleMenuMsg2(message, 0, 0, nullptr) == E_FAIL);
    for (const char* verb : {"Purgix", reinterpret_cast<const char*>(1ULL << 32)})
        CHECK(Invoke(handler.Get(), verb) == E_FAIL);

    int released = 0;
    const auto release = HOOK_IN(Module(), ReleaseStgMedium, Counting(released));
    CHECK(Select(handler.Get(), DropList({}).Get()) == E_FAIL);
    CHECK(released == 1);

    const auto noLayout = HOOK_IN(Module(), FindResourceA, FailWith(ERROR_NOT_FOUND, HRSRC{}));
    CHECK(Invoke(handler.Get()) == E_FAIL);
}

TEST_CASE_FIXTURE(TFixture, "the item is measured in the menu font, and drawn in the menu colours")
{
    const auto handler = Handler();
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    const HDC dc = context.get();
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    bool scaled = false;
    SUBCASE("at 100 %") {}
    SUBCASE("at 200 %")
    {
        scaled = true;
        metrics.lfMenuFont.lfHeight = -24;
    }
    const auto hook =
        HOOK_IN(Module(), SystemParametersInfoA, [&](auto, UINT, UINT, void* To, UINT) {
            static_cast<NONCLIENTMETRICSA*>(To)->lfMenuFont = metrics.lfMenuFont;
            return TRUE;
        });
    const TFontHandle font(CreateFontIndirectA(&metrics.lfMenuFont));
    const TBitmapHandle canvas(CreateBitmap(120, 40, 1, 32, nullptr));
    const TSelection selections[] = {{dc, font.get()}, {dc, canvas.get()}};
    SIZE text{};
    GetTextExtentPoint32A(dc, "Purgix...", 9, &text);

    MEASUREITEMSTRUCT size{};
    LRESULT result = 77;
    CHECK(handler->HandleMenuMsg2(WM_MEASUREITEM, 0, LPARAM(&size), &result) == S_OK);
    CHECK(handler->HandleMenuMsg2(WM_MENUCHAR, 0, 0, &result) == S_OK);
    CHECK(result == 77);
    const int height = scaled ? text.cy + 2 : 18;
    CHECK(size.itemHeight == height);
    CHECK(size.itemWidth == text.cx + 20);

    const struct {
        UINT State;
        int Fill, Ink;
    } looks[] = {{ODS_GRAYED, COLOR_MENU, COLOR_MENUTEXT},
                 {ODS_SELECTED | ODS_GRAYED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT}};
    for (const auto& look : looks) {
        REQUIRE(DrawItem(handler.Get(), dc, look.State, height) == S_OK);
        const COLORREF fill = GetSysColor(look.Fill);
        CHECK(GetPixel(dc, 109, 5) == fill);
        CHECK(GetPixel(dc, 110, 5) == 0);
        CHECK(GetPixel(dc, 10, 4 + height) == fill);
        const int top = 7 + (height - 18) / 2;
        CHECK(GetPixel(dc, 10, top) == fill);                 // The picture's black corner.
        CHECK(GetPixel(dc, 10 + 8, top - 1) == fill);         // Just above its rim.
        CHECK(GetPixel(dc, 10 + 8, top + 8) == 0xFFFFFF);     // The cross.
        CHECK(GetGValue(GetPixel(dc, 10 + 8, top + 3)) < 99); // The red disc.

        // The same text, drawn once more where it belongs, changes nothing.
        std::vector<COLORREF> drawn(120 * 40), again(drawn);
        GetBitmapBits(canvas.get(), 120 * 40 * 4, drawn.data());
        SetTextColor(dc, GetSysColor(look.Ink));
        SetBkColor(dc, fill);
        TextOutA(dc, 10 + 18, 5 + 2, "Purgix...", 9);
        GetBitmapBits(canvas.get(), 120 * 40 * 4, again.data());
        CHECK((drawn == again));
    }
}

TEST_CASE_FIXTURE(TFixture, "a second selection is appended to the first")
{
    const TDialogDriver ui([&] {
        const auto handler = Handler({WidePath("b"), WidePath("a")});
        Select(handler.Get(), DropList({WidePath("b")}).Get());
        Invoke(handler.Get(), MAKEINTRESOURCEA(3));
    });
    CHECK(ui.Captions() == TStringList{"a", "b", "b"});
}

TEST_CASE_FIXTURE(TFixture, "a path that would be cut or respelled gets its row, and harms nothing")
{
    const std::string longest(259 - Path("").size(), 'n');
    for (const std::string& name : TStringList{"a.txt", "\u0101.txt", longest, longest + "x"})
        File(name);
    const TSnapshot before = Snapshot();
    const auto ui = Open({WidePath("\u0101.txt"), WidePath(longest + "x")});
    CHECK(ui.Captions() == TStringList{"?.txt", longest + "x"});
    CHECK(ui.Run() == TStringList{FailureWarning});
    CHECK(Snapshot() == before);

    CHECK(Open({WidePath(longest)}).Run().empty());
    CHECK_FALSE(Exists(longest));
}
