#include "platform/forms/Image.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

constexpr struct {
    TMouseButton Button;
    UINT Down, DoubleClick, Up;
} MouseMessages[] = {
    {TMouseButton::Left, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
    {TMouseButton::Right, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP},
    {TMouseButton::Middle, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP},
};

TBitmap LoadPicture(const std::string& Property)
{
    const std::string resource = Property.substr(Property.find(' ') + 1);
    return Property.starts_with("TJPEGImage ") ? DecodeJpeg(LoadDataResource(resource))
                                               : LoadBitmapResource(resource);
}

} // namespace

TImage::TImage(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_STATICA, SS_NOTIFY), Bitmap(LoadPicture(Layout.Text("Picture"))),
      Cursor(LoadCursorA(nullptr, Layout.Text("Cursor") == "crHandPoint" ? IDC_HAND : IDC_ARROW)),
      OnMouseDown(Owner.Handler<TMouseEvent>(Layout, "OnMouseDown")),
      OnMouseUp(Owner.Handler<TMouseEvent>(Layout, "OnMouseUp")),
      OnClick(Owner.Handler<TNotifyEvent>(Layout, "OnClick"))
{
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowSubclass(Handle(), SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

TImage::~TImage()
{
    RemoveWindowSubclass(Handle(), SubclassProc, 0);
}

void TImage::SetPicture(TBitmap Value)
{
    Bitmap = std::move(Value);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CALLBACK TImage::SubclassProc(HWND Image, UINT Message, WPARAM W, LPARAM L, UINT_PTR,
                                      DWORD_PTR Self) noexcept
{
    if (Message == WM_NCDESTROY)
        RemoveWindowSubclass(Image, SubclassProc, 0);
    try {
        if (!reinterpret_cast<TImage*>(Self)->HandleMessage(Message, W, L))
            return DefSubclassProc(Image, Message, W, L);
    } catch (...) {
        ShowException(GetAncestor(Image, GA_ROOT));
    }
    return Message == WM_SETCURSOR;
}

bool TImage::HandleMessage(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_PAINT:
        Paint();
        return true;
    case WM_SETCURSOR:
        SetCursor(Cursor);
        return true;
    case WM_CAPTURECHANGED: // The releases still due would go to another window.
        while (!Held.empty())
            Release(Held.back(), 0, {-1, -1});
        return true;
    }
    const POINT at{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
    for (const auto& mouse : MouseMessages) {
        if (Message == mouse.Down || Message == mouse.DoubleClick)
            Press(mouse.Button, Message == WM_LBUTTONDOWN, W, at);
        else if (Message == mouse.Up)
            Release(mouse.Button, W, at);
        else
            continue;
        return true;
    }
    return false;
}

void TImage::Paint()
{
    const int width = Form.Scale(Bitmap.Width);
    const int height = Form.Scale(Bitmap.Height);
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle(), &paint);
    Bitmap.Draw(dc, width, height);
    ExcludeClipRect(dc, 0, 0, width, height);
    FillRect(dc, &paint.rcPaint, Brush.get());
    EndPaint(Handle(), &paint);
}

void TImage::Press(TMouseButton Button, bool CanClick, TShiftState Shift, POINT At)
{
    if (Held.empty())
        SetCapture(Handle());
    Held.push_back(Button);
    if (Button == TMouseButton::Left)
        ClickPending = CanClick;
    OnMouseDown(this, Button, Shift, At.x, At.y);
}

void TImage::Release(TMouseButton Button, TShiftState Shift, POINT At)
{
    if (!std::erase(Held, Button))
        return;
    if (Held.empty() && GetCapture() == Handle())
        ReleaseCapture();
    RECT client{};
    GetClientRect(Handle(), &client);
    if (Button == TMouseButton::Left && ClickPending && PtInRect(&client, At))
        OnClick(this);
    OnMouseUp(this, Button, Shift, At.x, At.y);
}
