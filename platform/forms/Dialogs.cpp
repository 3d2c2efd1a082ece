#include "platform/forms/Dialogs.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <cstdio>

namespace {

int ShowBox(HWND Owner, const char* Text, const char* Title, UINT Style)
{
    return MessageBoxA(Owner, Text, Title, Owner ? Style : Style | MB_TASKMODAL);
}

} // namespace

bool MessageDlg(const std::string& Text, TMessageButtons Buttons)
{
    const UINT style = MB_ICONWARNING | (Buttons == TMessageButtons::Ok ? MB_OK : MB_OKCANCEL);
    const int answer = ShowBox(TForm::ModalHandle(), Text.c_str(), "Warning", style);
    // A box that WM_QUIT has closed can answer IDOK, though nobody agreed to anything.
    return answer == IDOK && Application.ProcessMessages();
}

void ShowException(HWND Owner) noexcept
{
    // A fixed buffer, as the error may be that memory has run out.
    char text[1024] = "Unknown error.";
    try {
        throw;
    } catch (const std::exception& error) {
        std::snprintf(text, sizeof text, "%s.", error.what());
    } catch (...) {
    }
    ShowBox(Owner, text, "Error", MB_ICONERROR | MB_OK);
}
