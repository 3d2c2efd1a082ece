#pragma once

#include "platform/forms/Layout.h"
#include "platform/runtime/Handles.h"

#include <functional>
#include <string>

class TForm;

enum class TMouseButton { Left, Right, Middle };
using TShiftState = WPARAM; // The MK_ flags of a mouse message.

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A child window of one of the system's classes. It takes from its layout: Parent, Bounds, Caption,
// Hint, ShowHint, Enabled, Visible, TabOrder, FontBold and Color. The window ends with its form's.
class TControl : public TObject {
public:
    HWND Handle() const { return Window; }

    std::string Caption() const;
    void SetCaption(const std::string& Text);
    void SetHint(const std::string& Text);
    virtual void SetEnabled(bool Enabled);
    bool Focused() const { return GetFocus() == Window; }
    void Focus() { SetFocus(Window); }

protected:
    TControl(TForm& Owner, const TLayout& Layout, const char* WindowClass, DWORD Style,
             DWORD ExStyle = 0);

    LRESULT Send(UINT Message, WPARAM W = 0, LPARAM L = 0) const;
    LRESULT Send(UINT Message, WPARAM W, const void* Data) const;

    // The system's fonts do not scale evenly, so a caption can outgrow its scaled bounds.
    void WidenToFitCaption(int Margin);

    // Takes a keyboard message for any window of the form before it is dispatched, or lets it go.
    virtual bool HandleKey(const MSG&) { return false; }

    // WM_COMMAND from the control, and WM_NOTIFY from any window of the form. Notify answers
    // whether to refuse what is announced.
    virtual void Command(WORD /*Code*/) {}
    virtual bool Notify(const NMHDR&) { return false; }

    TForm& Form;
    TBrushHandle Brush;

private:
    friend class TForm;

    const TFontHandle Font;
    const int TabOrder; // -1 for none.
    COLORREF Color = 0; // Its own, or else its parent's.
    HWND Window = nullptr;
};
