#include "platform/forms/Control.h"

#include "platform/forms/Form.h"

#include <commctrl.h>

namespace {

TTTOOLINFOA ToolFor(const TForm& Form, HWND Control, const std::string& Hint)
{
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE; // What the host's common controls take, be they 5 or 6.
    tool.uFlags = TTF_IDISHWND;        // TTF_SUBCLASS would tax every message to the control.
    tool.hwnd = Form.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Control);
    tool.lpszText = const_cast<char*>(Hint.c_str());
    return tool;
}

} // namespace

TControl::TControl(TForm& Owner, const TLayout& Layout, const char* WindowClass, DWORD Style,
                   DWORD ExStyle)
    : Form(Owner), Font(Owner.MakeFont(Layout.Flag("FontBold"))),
      TabOrder(Layout.Integer("TabOrder", -1))
{
    const std::string parentName = Layout.Text("Parent");
    const TControl* parent = parentName.empty() ? nullptr : &Form.Component<TControl>(parentName);
    Color = Layout.Integer("Color", parent ? parent->Color : Form.Color);
    Brush.reset(CreateSolidBrush(Color));

    const std::vector<int> bounds = Layout.Integers("Bounds", 4);
    Style |= WS_CHILD | WS_CLIPSIBLINGS | (Layout.Flag("Visible", true) ? WS_VISIBLE : 0) |
             (Layout.Flag("Enabled", true) ? 0 : WS_DISABLED);
    Window = CreateWindowExA(ExStyle, WindowClass, Layout.Text("Caption").c_str(), Style,
                             Form.Scale(bounds[0]), Form.Scale(bounds[1]), Form.Scale(bounds[2]),
                             Form.Scale(bounds[3]), parent ? parent->Window : Form.Handle(),
                             nullptr, OwnModule(), nullptr);
    if (!Window)
        throw Exception("Cannot create " + Layout.Name);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font.get()));

    if (Layout.Flag("ShowHint")) {
        const std::string hint = Layout.Text("Hint");
        const TTTOOLINFOA tool = ToolFor(Form, Window, hint);
        SendMessageA(Form.ToolTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::string TControl::Caption() const
{
    std::string text(GetWindowTextLengthA(Window) + 1, '\0');
    text.resize(GetWindowTextA(Window, text.data(), static_cast<int>(text.size())));
    return text;
}

void TControl::SetCaption(const std::string& Text)
{
    SetWindowTextA(Window, Text.c_str());
}

void TControl::SetHint(const std::string& Text)
{
    const TTTOOLINFOA tool = ToolFor(Form, Window, Text);
    SendMessageA(Form.ToolTips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TControl::SetEnabled(bool Enabled)
{
    // A disabled control would take the keyboard with it.
    if (!Enabled && Focused())
        SetFocus(GetNextDlgTabItem(Form.Handle(), Window, FALSE));
    EnableWindow(Window, Enabled);
}

LRESULT TControl::Send(UINT Message, WPARAM W, LPARAM L) const
{
    return SendMessageA(Window, Message, W, L);
}

LRESULT TControl::Send(UINT Message, WPARAM W, const void* Data) const
{
    return Send(Message, W, reinterpret_cast<LPARAM>(Data));
}

void TControl::WidenToFitCaption(int Margin)
{
    const std::string caption = Caption();
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    const TSelection font(context.get(), Font.get());
    SIZE text{};
    GetTextExtentPoint32A(context.get(), caption.c_str(), static_cast<int>(caption.size()), &text);
    RECT client{};
    GetClientRect(Window, &client);
    SetWindowPos(Window, nullptr, 0, 0, std::max(client.right, text.cx + Form.Scale(Margin)),
                 client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
