#include "platform/forms/Form.h"

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/Image.h"

#include <algorithm>

namespace {

template <class T>
std::unique_ptr<TObject> Make(TForm& Form, const TLayout& Layout)
{
    return std::make_unique<T>(Form, Layout);
}

constexpr struct {
    std::string_view Name;
    std::unique_ptr<TObject> (*Construct)(TForm&, const TLayout&);
} ComponentClasses[] = {
    {"TButton", Make<TButton>},           {"TCheckBox", Make<TCheckBox>},
    {"TComboBox", Make<TComboBox>},       {"TImage", Make<TImage>},
    {"TImageList", Make<TImageList>},     {"TLabel", Make<TLabel>},
    {"TListView", Make<TListView>},       {"TPanel", Make<TPanel>},
    {"TProgressBar", Make<TProgressBar>}, {"TSpinEdit", Make<TSpinEdit>},
};

std::unique_ptr<TObject> MakeComponent(TForm& Form, const TLayout& Layout)
{
    for (const auto& componentClass : ComponentClasses) {
        if (componentClass.Name == Layout.ClassName)
            return componentClass.Construct(Form, Layout);
    }
    throw Exception("Class " + Layout.ClassName + " not found");
}

// Visits this thread's visible, enabled top-level windows. The visitor must not throw.
template <class TVisitor>
void ForEachUsableWindow(TVisitor Visit)
{
    const WNDENUMPROC step = [](HWND Window, LPARAM Visitor) {
        if (IsWindowVisible(Window) && IsWindowEnabled(Window))
            (*reinterpret_cast<TVisitor*>(Visitor))(Window);
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), step, reinterpret_cast<LPARAM>(&Visit));
}

// Keeps the windows that the user could use disabled for a scope.
class TDisabledWindows : public TObject {
public:
    TDisabledWindows()
    {
        // Counted first, so that nothing is allocated within the system's callback.
        std::size_t count = 0;
        ForEachUsableWindow([&](HWND) { ++count; });
        Windows.reserve(count);
        ForEachUsableWindow([&](HWND Window) {
            if (Windows.size() < count)
                Windows.push_back(Window);
        });
        for (const HWND window : Windows)
            EnableWindow(window, FALSE);
    }

    ~TDisabledWindows() override
    {
        for (const HWND window : Windows)
            EnableWindow(window, TRUE);
    }

private:
    std::vector<HWND> Windows;
};

int ScreenResolution()
{
    const TMemoryDC screen(CreateCompatibleDC(nullptr));
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

TForm::TForm(const std::string& LayoutResource, TPublished Handlers)
    : Published(std::move(Handlers)), ScreenPixelsPerInch(ScreenResolution())
{
    const std::vector<TLayout> layouts = ParseLayout(LoadDataResource(LayoutResource));
    const TLayout& own = layouts.front();
    OnCreate = Handler<TNotifyEvent>(own, "OnCreate");
    OnShow = Handler<TNotifyEvent>(own, "OnShow");
    OnDestroy = Handler<TNotifyEvent>(own, "OnDestroy");
    PixelsPerInch = own.Integer("PixelsPerInch");
    FontName = own.Text("FontName");
    FontHeight = own.Integer("FontHeight");
    Color = own.Integer("Color");
    Brush.reset(CreateSolidBrush(Color));
    CreateFrame(own);

    for (auto layout = layouts.begin() + 1; layout != layouts.end(); ++layout) {
        const auto& component = Components[layout->Name] = MakeComponent(*this, *layout);
        if (auto* control = dynamic_cast<TControl*>(component.get()))
            Controls.push_back(control);
    }
    ApplyTabOrder();
    SetWindowLongPtrA(Handle(), DWLP_USER, reinterpret_cast<LONG_PTR>(this));
}

void TForm::CreateFrame(const TLayout& Layout)
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);

    struct alignas(DWORD) {
        DLGTEMPLATE Header;
        WORD Menu, Class, Title;
    } blank{};
    blank.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
    Window.reset(CreateDialogIndirectParamA(OwnModule(), &blank.Header, nullptr, DialogProc, 0));
    if (!Window)
        throw Exception("Cannot create " + Layout.Name);

    RECT frame{0, 0, Scale(Layout.Integer("ClientWidth")), Scale(Layout.Integer("ClientHeight"))};
    AdjustWindowRectEx(&frame, blank.Header.style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    MoveWindow(Handle(), std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
               std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2), width, height, FALSE);

    ToolTips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, 0,
                               0, 0, 0, Handle(), nullptr, OwnModule(), nullptr);
    // With a width to wrap at, a long hint is shown whole.
    SendMessageA(ToolTips, TTM_SETMAXTIPWIDTH, 0, frame.right);
}

// The Tab key follows the order in which the windows lie on each other, from the top.
void TForm::ApplyTabOrder()
{
    std::ranges::stable_sort(Controls, {}, &TControl::TabOrder);
    for (auto control = Controls.rbegin(); control != Controls.rend(); ++control) {
        if ((*control)->TabOrder >= 0)
            SetWindowPos((*control)->Handle(), HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

TFontHandle TForm::MakeFont(bool Bold) const
{
    return TFontHandle(CreateFontA(Scale(FontHeight), 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                   FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                   FontName.c_str()));
}

void TForm::DoDestroy()
{
    // Without the window, the controls would give the handler nothing but zeros.
    if (Window)
        Fire(OnDestroy);
}

void TForm::Dismantle(HWND Dialog)
{
    SetWindowLongPtrA(Dialog, DWLP_USER, 0);
    DestroyWindow(Dialog);
}

void TForm::SetCaption(const std::string& Text)
{
    SetWindowTextA(Handle(), Text.c_str());
}

void TForm::ShowModal()
{
    const HWND wasActive = GetActiveWindow();
    {
        const TDisabledWindows others;
        Fire(OnShow);
        // The dialog manager never sees Alt, and so would never bring out the underlined letters.
        SendMessageA(Handle(), WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
        ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
        SetFocus(GetNextDlgTabItem(Handle(), nullptr, FALSE));
        while (!Closed && Application.HandleMessage()) {
        }
    }
    // Only now that the host's windows are enabled again can one of them take over.
    if (wasActive && GetActiveWindow() == Handle())
        SetActiveWindow(wasActive);
    ShowWindow(Handle(), SW_HIDE);
}

void TForm::Close()
{
    Closed = true;
    // After a sent message, the modal loop would go on waiting for a posted one.
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

TForm* TForm::FromHandle(HWND Candidate)
{
    if (GetClassLongPtrA(Candidate, GCW_ATOM) != reinterpret_cast<ULONG_PTR>(WC_DIALOG) ||
        GetWindowLongPtrA(Candidate, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(DialogProc))
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(Candidate, DWLP_USER));
}

HWND TForm::ModalHandle()
{
    // An inner form has disabled the outer ones.
    HWND innermost = nullptr;
    ForEachUsableWindow([&](HWND Candidate) {
        if (FromHandle(Candidate))
            innermost = Candidate;
    });
    return innermost;
}

bool TForm::HandleKey(MSG& Message) noexcept
{
    try {
        if (std::ranges::any_of(Controls, [&](TControl* Each) { return Each->HandleKey(Message); }))
            return true;
    } catch (...) {
        ShowException(Handle());
        return true;
    }
    // The dialog manager only gets to move the focus. It would also press buttons on Enter, Escape
    // and a bare letter.
    return Message.message == WM_KEYDOWN && Message.wParam == VK_TAB &&
           IsDialogMessageW(Handle(), &Message);
}

void TForm::RelayMouse(const MSG& Message) const
{
    SendMessageA(ToolTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Message));
}

void TForm::Fire(const TNotifyEvent& Event) noexcept
{
    try {
        Event(this);
    } catch (...) {
        ShowException(Handle());
    }
}

TControl* TForm::ControlOf(LPARAM ControlWindow) const
{
    const auto found =
        std::ranges::find(Controls, reinterpret_cast<HWND>(ControlWindow), &TControl::Handle);
    return found == Controls.end() ? nullptr : *found;
}

INT_PTR CALLBACK TForm::DialogProc(HWND Dialog, UINT Message, WPARAM W, LPARAM L) noexcept
{
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(Dialog, DWLP_USER));
    try {
        return form ? form->HandleMessage(Message, W, L) : FALSE;
    } catch (...) {
        ShowException(Dialog);
        return TRUE;
    }
}

INT_PTR TForm::HandleMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_COMMAND:
        if (TControl* control = ControlOf(L))
            control->Command(HIWORD(W));
        return TRUE;
    case WM_NOTIFY:
        if (std::ranges::none_of(Controls, [&](TControl* Each) {
                return Each->Notify(*reinterpret_cast<const NMHDR*>(L));
            }))
            return FALSE;
        SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        const TControl* control = ControlOf(L);
        SetTextColor(reinterpret_cast<HDC>(W), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(W), control ? control->Color : Color);
        return reinterpret_cast<INT_PTR>(control ? control->Brush.get() : Brush.get());
    }
    case WM_CLOSE:
        Close();
        return TRUE;
    case WM_NCDESTROY: // The host has destroyed the window.
        static_cast<void>(Window.release());
        Close();
        return FALSE;
    default:
        return FALSE;
    }
}
