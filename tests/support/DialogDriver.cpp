#include "tests/support/DialogDriver.h"

#include "tests/support/Sandbox.h"

#include <cstdio>
#include <ranges>

namespace {

BOOL CALLBACK Collect(HWND Window, LPARAM List)
{
    reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
    return TRUE;
}

} // namespace

std::string TextOf(HWND Window)
{
    char text[1024] = "";
    GetWindowTextA(Window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND Window)
{
    char name[256] = "";
    GetClassNameA(Window, name, sizeof name);
    return name;
}

std::vector<HWND> DescendantsOf(HWND Window)
{
    std::vector<HWND> windows;
    EnumChildWindows(Window, Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

TDialogDriver::TDialogDriver(std::function<void()> Code) : Host(std::move(Code))
{
    Thread.reset(CreateThread(nullptr, 0, RunHost, this, 0, &ThreadId));
    WaitUntil("the dialog", [&] {
        if (Finished())
            throw Exception("The host returned without a dialog. " + HostError);
        for (const HWND window : TopWindows()) {
            // Asking a window for its text would wait for a thread that is still at work.
            wchar_t title[32] = L"";
            InternalGetWindowText(window, title, std::size(title));
            if (title == std::wstring(L"Purgix v2.9.5"))
                Dialog = window;
        }
        return Dialog && (IsWindowVisible(Dialog) || FindBox());
    });
    List = Find(WC_LISTVIEWA);
    Wipe = Find("&Wipe");
    Cancel = Find("&Cancel");
    All = Find("Check All");
    Warning = Find("Warning for read-only files");
    SubDirs = Find("Include subfolders");
    Method = Find(WC_COMBOBOXA);
    Passes = Find(WC_EDITA);
    Arrows = Find(UPDOWN_CLASSA);
    Progress = Find(PROGRESS_CLASSA);
}

TDialogDriver::~TDialogDriver()
{
    PostThreadMessageA(ThreadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(Thread.get(), 120'000) != WAIT_OBJECT_0) {
        std::fputs("The host hangs.\n", stderr);
        TerminateProcess(GetCurrentProcess(), 1);
    }
}

DWORD WINAPI TDialogDriver::RunHost(void* Self)
{
    auto& driver = *static_cast<TDialogDriver*>(Self);
    try {
        driver.Host();
    } catch (const std::exception& error) {
        driver.HostError = error.what();
    }
    return 0;
}

bool TDialogDriver::Finished() const
{
    return WaitForSingleObject(Thread.get(), 0) == WAIT_OBJECT_0;
}

std::vector<HWND> TDialogDriver::TopWindows() const
{
    std::vector<HWND> windows;
    EnumThreadWindows(ThreadId, Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND TDialogDriver::Find(const std::string& ClassOrText) const
{
    for (const HWND window : DescendantsOf(Dialog)) {
        if (ClassOf(window) == ClassOrText || TextOf(window) == ClassOrText)
            return window;
    }
    throw Exception("The dialog has no " + ClassOrText);
}

void TDialogDriver::Keys(const std::vector<BYTE>& Chord)
{
    for (const BYTE key : Chord)
        keybd_event(key, 0, 0, 0);
    for (const BYTE key : Chord | std::views::reverse)
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

HWND TDialogDriver::Focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(ThreadId, &info);
    return info.hwndFocus;
}

void TDialogDriver::PickMethod(int Index) const
{
    SendMessageA(Method, CB_SETCURSEL, Index, 0);
    SendMessageA(Dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Method));
}

TStringList TDialogDriver::Captions() const
{
    TStringList captions;
    for (int row = 0; row < ListView_GetItemCount(List); ++row) {
        char text[MAX_PATH] = "";
        ListView_GetItemText(List, row, 0, text, sizeof text);
        captions.push_back(text);
    }
    return captions;
}

std::vector<int> TDialogDriver::Icons() const
{
    std::vector<int> icons;
    LVITEMA row{};
    for (row.mask = LVIF_IMAGE; row.iItem < ListView_GetItemCount(List); ++row.iItem)
        icons.push_back(ListView_GetItem(List, &row) ? row.iImage : -1);
    return icons;
}

std::vector<int> TDialogDriver::Ticks() const
{
    std::vector<int> ticks;
    for (int row = 0; row < ListView_GetItemCount(List); ++row)
        ticks.push_back(ListView_GetCheckState(List, row));
    return ticks;
}

HWND TDialogDriver::ToolTips() const
{
    for (const HWND window : TopWindows()) {
        if (ClassOf(window) == TOOLTIPS_CLASSA && window != ListView_GetToolTips(List))
            return window;
    }
    throw Exception("The dialog has no tool tips");
}

std::string TDialogDriver::HintOf(HWND Control) const
{
    wchar_t text[1024] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = Dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(Control);
    tool.lpszText = text;
    SendMessageW(ToolTips(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return {text, text + wcslen(text)};
}

HWND TDialogDriver::FindBox() const
{
    for (const HWND window : TopWindows()) {
        if (window != Dialog && ClassOf(window) == "#32770" && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

TDialogDriver::TBox TDialogDriver::AwaitBox() const
{
    HWND window = nullptr;
    WaitUntil("a message box", [&] { return (window = FindBox()) || Finished(); });
    if (!window)
        throw Exception("The host returned without a message box. " + HostError);
    if (GetWindow(window, GW_OWNER) != Dialog)
        throw Exception("The dialog does not own its message box");
    TBox box{window, TextOf(window), ""};
    for (const HWND child : DescendantsOf(window)) {
        if (ClassOf(child) == WC_STATICA && !(GetWindowLongA(child, GWL_STYLE) & SS_ICON))
            box.Text = TextOf(child);
    }
    return box;
}

void TDialogDriver::Answer(const TBox& Box, int Button)
{
    PostMessageA(Box.Window, WM_COMMAND, Button, 0);
    WaitUntil("the box to close", [&] { return !IsWindow(Box.Window); });
}

TStringList TDialogDriver::Finish(int Button) const
{
    TStringList texts;
    for (;;) {
        WaitUntil("the dialog to close", [&] { return Finished() || FindBox(); });
        if (Finished())
            break;
        const TBox box = AwaitBox();
        texts.push_back(box.Text);
        Answer(box, Button);
    }
    if (!HostError.empty())
        throw Exception(HostError);
    return texts;
}

TStringList TDialogDriver::Run(int Button) const
{
    Press(Wipe);
    return Finish(Button);
}

TStringList TDialogDriver::Dismiss() const
{
    Press(Cancel);
    return Finish();
}
