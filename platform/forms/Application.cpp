#include "platform/forms/Application.h"

#include "platform/forms/Form.h"

// The pump uses the wide functions, so that the host's own messages pass through unchanged.

namespace {

bool Dispatch(MSG& Message)
{
    if (Message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(Message.wParam));
        return false;
    }
    const UINT kind = Message.message;
    const bool key = kind >= WM_KEYFIRST && kind <= WM_KEYLAST;
    const bool mouse = (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST) || kind == WM_NCMOUSEMOVE;
    TForm* form = key || mouse ? TForm::FromHandle(GetAncestor(Message.hwnd, GA_ROOT)) : nullptr;
    if (form && mouse)
        form->RelayMouse(Message);
    if (form && key && form->HandleKey(Message))
        return true;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
    return true;
}

} // namespace

bool TApplication::ProcessMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!Dispatch(message))
            return false;
    }
    return true;
}

bool TApplication::HandleMessage()
{
    MSG message{};
    return GetMessageW(&message, nullptr, 0, 0) != -1 && Dispatch(message);
}
