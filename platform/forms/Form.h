#pragma once

#include "platform/forms/Control.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

// A fixed-size modal window, built from a layout resource. It is one of the system's dialog
// windows, so no window class is registered and threads have nothing to share.
//
// No exception leaves a message or an event: it is shown in the error box, and the form goes on.
class TForm : public TObject {
public:
    // Null once the window is gone, which the host can bring about at any message.
    HWND Handle() const { return Window.get(); }

    void SetCaption(const std::string& Text);

    // Returns when the form is closed, or the thread has been told to quit. Meanwhile the thread's
    // other windows are disabled.
    void ShowModal();

    // Ends the modal show, once the running handler has returned.
    void Close();

    template <class T>
    T& Component(const std::string& Name) const
    {
        const auto found = Components.find(Name);
        T* component = found == Components.end() ? nullptr : dynamic_cast<T*>(found->second.get());
        if (!component)
            throw Exception("The layout has no such component as " + Name);
        return *component;
    }

    // The handler that the layout names for an event, or one that does nothing.
    template <class TEvent>
    TEvent Handler(const TLayout& Layout, std::string_view Event) const
    {
        const std::string name = Layout.Text(Event);
        if (name.empty())
            return [](auto...) {};
        return std::get<TEvent>(Published.at(name));
    }

    // From the layout's pixels to the screen's.
    int Scale(int Pixels) const { return MulDiv(Pixels, ScreenPixelsPerInch, PixelsPerInch); }

    // Null for a window that is none of our forms.
    static TForm* FromHandle(HWND Candidate);

    // The window of this thread's innermost modal form, if any.
    static HWND ModalHandle();

    // Whether the form has dealt with a keyboard message, which is then not dispatched.
    bool HandleKey(MSG& Message) noexcept;

    // The tool tips learn of the mouse only by this, before each of its messages is dispatched.
    void RelayMouse(const MSG& Message) const;

    std::int32_t Tag = 0;

protected:
    // The handlers that the layout can name.
    using TPublished = std::map<std::string, std::variant<TNotifyEvent, TMouseEvent>>;

    TForm(const std::string& LayoutResource, TPublished Handlers);

    // OnCreate and OnDestroy need the derived object whole, so its constructor ends with the first
    // of these calls and its destructor begins with the second.
    void DoCreate() { Fire(OnCreate); }
    void DoDestroy();

private:
    friend class TControl;

    static INT_PTR CALLBACK DialogProc(HWND Dialog, UINT Message, WPARAM W, LPARAM L) noexcept;
    INT_PTR HandleMessage(UINT Message, WPARAM W, LPARAM L);
    void Fire(const TNotifyEvent& Event) noexcept;
    void CreateFrame(const TLayout& Layout);
    void ApplyTabOrder();
    TFontHandle MakeFont(bool Bold) const;
    TControl* ControlOf(LPARAM ControlWindow) const;

    const TPublished Published;
    TNotifyEvent OnCreate, OnShow, OnDestroy;
    int PixelsPerInch = 0;
    int ScreenPixelsPerInch = 0;
    std::string FontName;
    int FontHeight = 0;
    COLORREF Color = 0;
    bool Closed = false;
    TBrushHandle Brush;
    std::map<std::string, std::unique_ptr<TObject>> Components;
    std::vector<TControl*> Controls;
    HWND ToolTips = nullptr;

    // Last, so that it goes first: the windows use the fonts and brushes above to their end.
    static void Dismantle(HWND Dialog);
    TOwned<HWND, Dismantle> Window;
};
