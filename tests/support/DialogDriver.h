#pragma once

#include "platform/runtime/Handles.h"

#include <commctrl.h>

#include <functional>
#include <string>

inline constexpr char FailureWarning[] =
    "Operation completed, but one or more files/folders could not be deleted.\r\n"
    "These files are already in use or you are not allowed for this operation!";

std::string TextOf(HWND Window);
std::string ClassOf(HWND Window);
std::vector<HWND> DescendantsOf(HWND Window);

// Plays the user. The host runs on a thread of its own and opens the wipe dialog there. The driver
// knows the dialog only by its windows.
class TDialogDriver : public TObject {
public:
    struct TBox {
        HWND Window;
        std::string Title, Text;
    };

    // Returns when the dialog is open, or has put up a message box first.
    explicit TDialogDriver(std::function<void()> Host);
    ~TDialogDriver() override;

    // Presses a button without waiting for what that sets off.
    static void Press(HWND Button) { PostMessageA(Button, BM_CLICK, 0, 0); }

    // Queues a button's notification, which needs no mouse capture and leaves the focus alone.
    void QueueClick(HWND Button) const
    {
        PostMessageA(Dialog, WM_COMMAND, BN_CLICKED, reinterpret_cast<LPARAM>(Button));
    }

    static void Toggle(HWND CheckBox) { SendMessageA(CheckBox, BM_CLICK, 0, 0); }
    static bool Ticked(HWND CheckBox) { return SendMessageA(CheckBox, BM_GETCHECK, 0, 0); }

    // Real keyboard input: the keys go down in order, and up in reverse.
    static void Keys(const std::vector<BYTE>& Chord);
    HWND Focus() const;

    void PickMethod(int Index) const;
    int MethodIndex() const { return static_cast<int>(SendMessageA(Method, CB_GETCURSEL, 0, 0)); }
    void TypePasses(const char* Text) const { SetWindowTextA(Passes, Text); }
    void Tick(int Row, bool Value) const { ListView_SetCheckState(List, Row, Value); }

    TStringList Captions() const;
    std::vector<int> Icons() const;
    std::vector<int> Ticks() const;
    LRESULT Position() const { return SendMessageA(Progress, PBM_GETPOS, 0, 0); }
    LRESULT Maximum() const { return SendMessageA(Progress, PBM_GETRANGE, FALSE, 0); }
    HWND ToolTips() const;
    std::string HintOf(HWND Control) const; // Empty when it shows none.

    TBox AwaitBox() const;
    static void Answer(const TBox& Box, int Button);

    // Waits for the host to return, and gives the texts of the boxes that it answered on the way.
    TStringList Finish(int Button = IDOK) const;

    TStringList Run(int Button = IDOK) const;
    TStringList Dismiss() const;
    bool Finished() const;

    DWORD ThreadId = 0;
    HWND Dialog = nullptr;
    HWND List, Wipe, Cancel, All, Warning, SubDirs, Method, Passes, Arrows, Progress;

private:
    static DWORD WINAPI RunHost(void* Self);
    std::vector<HWND> TopWindows() const;
    HWND FindBox() const;
    HWND Find(const std::string& ClassOrText) const;

    const std::function<void()> Host;
    std::string HostError;
    TKernelHandle Thread;
};
