#include "tests/dialog/Fixture.h"

#include <shellapi.h>

namespace {

void AwaitFocus(const TDialogDriver& Ui, HWND Control)
{
    WaitUntil("the focus on " + ClassOf(Control) + ' ' + TextOf(Control),
              [&] { return Ui.Focus() == Control; });
}

void MoveFocus(const TDialogDriver& Ui, HWND Control)
{
    SendMessageA(Ui.Dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control), TRUE);
}

// The window that the mouse meets at a point of the dialog.
HWND WindowAt(const TDialogDriver& Ui, POINT At)
{
    ClientToScreen(Ui.Dialog, &At);
    return WindowFromPoint(At);
}

COLORREF PixelOf(HWND Window, int X, int Y)
{
    RedrawWindow(Window, nullptr, nullptr, RDW_UPDATENOW);
    const HDC dc = GetDC(Window);
    const COLORREF colour = GetPixel(dc, X, Y);
    ReleaseDC(Window, dc);
    return colour;
}

} // namespace

TEST_CASE_FIXTURE(TSandbox, "the rows come folders first, in the user's order, and all ticked")
{
    File("d\\1");
    File("d\\sub\\2");
    File("d\\sub\\3");
    const auto ui =
        Open({File("B.txt"), Path("d"), Path("gone"), File("a.txt"), Folder("C"), Path("B.txt")});
    CHECK(ui.Captions() == TStringList{"C", "d", "a.txt", "B.txt", "B.txt", "gone"});
    CHECK(ui.Icons() == std::vector{0, 0, 1, 1, 1, 1});
    CHECK(ui.Ticks() == std::vector(6, 1));
    CHECK(ui.Position() == 0);
    CHECK(ui.Maximum() == 7);

    RECT row{};
    ListView_GetItemRect(ui.List, 2, &row, LVIR_ICON);
    const auto checkBox = [&] {
        std::vector<COLORREF> pixels;
        for (int x = 0; x < row.left; ++x)
            pixels.push_back(PixelOf(ui.List, x, (row.top + row.bottom) / 2));
        return pixels;
    };
    const auto ticked = checkBox();
    ui.Toggle(ui.All);
    CHECK(ui.Ticks() == std::vector(6, 0));
    CHECK(checkBox() != ticked);
    ui.Tick(2, true);
    CHECK_FALSE(ui.Ticked(ui.All));
    ui.Toggle(ui.All);
    CHECK(ui.Ticks() == std::vector(6, 1));

    const TSnapshot before = Snapshot();
    CHECK(ui.Dismiss().empty());
    CHECK(Snapshot() == before);
}

TEST_CASE_FIXTURE(TSandbox, "the keyboard moves and ticks, and no stray key presses a button")
{
    WriteSettings("WipeMethod=2\nPassesCount=6");
    const auto ui = Open({File("a"), File("b")});
    AwaitFocus(ui, ui.List);
    PostMessageA(ui.Dialog, WM_SYSCHAR, 'w', 0); // A bare letter, while nothing has the focus.
    ui.Keys({VK_HOME});
    ui.Keys({VK_SPACE});
    for (const HWND next :
         {ui.Wipe, ui.All, ui.Cancel, ui.Method, ui.Passes, ui.Warning, ui.SubDirs, ui.List}) {
        const HWND now = ui.Focus();
        if (now != ui.Wipe && now != ui.Cancel)
            ui.Keys({VK_RETURN});
        for (const BYTE key : std::vector<BYTE>{VK_ESCAPE, 'W', 'C'}) {
            if (now != ui.Method || key == VK_ESCAPE) // There a letter picks a method.
                ui.Keys({key});
        }
        if (now == ui.SubDirs)
            ui.Keys({VK_SPACE});
        ui.Keys({VK_TAB});
        AwaitFocus(ui, next);
    }
    CHECK(ui.Ticks() == std::vector{0, 1});
    CHECK_FALSE(ui.Ticked(ui.SubDirs));
    CHECK(TextOf(ui.Passes) == "6");

    SUBCASE("Alt+C")
    {
        ui.Keys({VK_MENU, 'C'});
        CHECK(ui.Finish().empty());
        CHECK(Names() == TStringList{"a", "b"});
    }
    SUBCASE("Enter on Wipe, and once more in mid-run")
    {
        const auto again = [&] { PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); };
        int flushes = 0;
        const auto count = HOOK(FlushFileBuffers, Counting(flushes));
        const auto hook = HOOK(FlushFileBuffers, AtFirstCall(again));
        ui.Keys({VK_TAB});
        ui.Keys({VK_RETURN});
        CHECK(ui.Finish().empty());
        CHECK(Names() == TStringList{"a"});
        CHECK(flushes == 6);
    }
}

TEST_CASE_FIXTURE(TSandbox, "the pass field keeps to 1 to 7 by its arrows and when it is left")
{
    const auto ui = Open();
    ui.PickMethod(14);
    ui.PickMethod(3);
    MoveFocus(ui, ui.Passes);
    ui.TypePasses("6");
    for (const BYTE key : std::vector<BYTE>{VK_UP, VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_TAB})
        ui.Keys({key});
    AwaitFocus(ui, ui.Warning);
    CHECK(TextOf(ui.Passes) == "5");

    MoveFocus(ui, ui.Passes);
    ui.TypePasses("30");
    MoveFocus(ui, ui.List);
    CHECK(TextOf(ui.Passes) == "7");

    MoveFocus(ui, ui.Passes);
    ui.PickMethod(4);
    CHECK(ui.Focus() == ui.Warning);
}

TEST_CASE_FIXTURE(TSandbox, "a typed pass count of 0 and Alt+W still overwrite, and 0 is stored")
{
    WriteSettings("WipeMethod=2");
    const auto ui = Open({File("a")});
    int flushes = 0;
    const auto hook = HOOK(FlushFileBuffers, Counting(flushes));
    MoveFocus(ui, ui.Passes);
    ui.TypePasses("0");
    ui.Keys({VK_MENU, 'W'});
    CHECK(ui.Finish().empty());
    CHECK(flushes == 1);
    CHECK(Names().empty());
    CHECK(ReadSettings().find("PassesCount=0\r") != std::string::npos);
}

TEST_CASE_FIXTURE(TSandbox, "hints are whole, come on hover, and the pass field has none")
{
    const auto ui = Open();
    CHECK(ui.HintOf(ui.List) ==
          "Mark files and folders you really want to wipe (! WARNING : All data will be lost and "
          "never recoverable, hidden and system files as well !)");
    CHECK(ui.HintOf(ui.Passes) == "");

    const HWND tips = ui.ToolTips();
    for (const HWND control : {ui.List, WindowAt(ui, {403, 44}), ui.Method, ui.All, ui.SubDirs,
                               ui.Warning, ui.Wipe, ui.Cancel}) {
        const std::string hint = ui.HintOf(control);
        RECT box{}, tip{};
        GetWindowRect(control, &box);
        for (const int offset : {0, 2})
            SetCursorPos((box.left + box.right) / 2 + offset, (box.top + box.bottom) / 2);
        WaitUntil("the tool tip " + hint, [&] { return IsWindowVisible(tips); });
        GetWindowRect(tips, &tip);
        CHECK(tip.right - tip.left < 500); // Wrapped, and so not cut at the edge of a small screen.
        SetCursorPos(0, 0);
        WaitUntil("the end of " + hint, [&] { return !IsWindowVisible(tips); });
    }
}

TEST_CASE_FIXTURE(TSandbox, "the About picture looks pressed, and a left click opens the page")
{
    TStringList opened;
    const auto hook =
        HOOK(ShellExecuteA, [&](auto, HWND, const char* Verb, const char* Page, auto...) {
            opened.push_back(Verb + std::string(" ") + Page);
            return HINSTANCE{};
        });
    const auto ui = Open();
    const HWND about = WindowAt(ui, {403, 44});
    REQUIRE(ui.HintOf(about) == "About...");
    const COLORREF normal = PixelOf(about, 5, 12);

    constexpr LPARAM Inside = MAKELPARAM(5, 5), Outside = MAKELPARAM(50, 5);
    const struct {
        UINT Press, Release;
        LPARAM At;
        std::size_t Pages;
    } gestures[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, Inside, 1},  {WM_LBUTTONDBLCLK, WM_LBUTTONUP, Inside, 0},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, Outside, 0}, {WM_LBUTTONDOWN, WM_CANCELMODE, Inside, 0},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, Inside, 0},  {WM_MBUTTONDOWN, WM_MBUTTONUP, Inside, 0}};
    for (const auto& gesture : gestures) {
        opened.clear();
        SendMessageA(about, gesture.Press, 0, Inside);
        CHECK(GetRValue(PixelOf(about, 5, 12)) < GetRValue(normal) - 30);
        SendMessageA(about, gesture.Release, 0, gesture.At);
        CHECK(PixelOf(about, 5, 12) == normal);
        CHECK(opened == TStringList(gesture.Pages, "open " PURGIX_WEB_PAGE));
    }
}

TEST_CASE_FIXTURE(TSandbox, "the layout is scaled by the screen's pixels per inch")
{
    const auto hook = HOOK(GetDeviceCaps, [](auto Real, HDC DC, int Index) {
        return Index == LOGPIXELSY ? 144 : Real(DC, Index);
    });
    const auto ui = Open();
    const auto boundsOf = [&](HWND Window) {
        RECT box{};
        Window == ui.Dialog ? GetClientRect(Window, &box) : GetWindowRect(Window, &box);
        if (Window != ui.Dialog)
            MapWindowPoints(nullptr, ui.Dialog, reinterpret_cast<POINT*>(&box), 2);
        return std::vector{box.left, box.top, box.right - box.left, box.bottom - box.top};
    };
    CHECK(boundsOf(ui.Dialog) == std::vector<LONG>{0, 0, 647, 555});
    CHECK(boundsOf(ui.List) == std::vector<LONG>{24, 165, 599, 240});
    SIZE needed{};
    REQUIRE(Button_GetIdealSize(ui.Warning, &needed));
    CHECK(needed.cx > 150);
    CHECK(needed.cx <= boundsOf(ui.Warning)[2]);
}

TEST_CASE_FIXTURE(TSandbox,
                  "the host's windows are disabled meanwhile, and left as they were found")
{
    HWND usable = nullptr, disabled = nullptr;
    bool restored = false;
    const TDialogDriver ui([&] {
        const auto create = [](DWORD Style) {
            return CreateWindowA(WC_STATICA, "", WS_VISIBLE | Style, 0, 0, 99, 99, 0, 0, 0, 0);
        };
        disabled = create(WS_DISABLED);
        usable = create(0);
        ShowDialog({});
        restored =
            IsWindowEnabled(usable) && !IsWindowEnabled(disabled) && GetActiveWindow() == usable;
    });
    CHECK_FALSE(IsWindowEnabled(usable));
    CHECK(ui.Run().empty());
    CHECK(restored);
}
