#pragma once

#include "platform/runtime/System.h"

enum class TMessageButtons { Ok, OkCancel };

// A modal warning, owned by the form that this thread is showing. True when the user pressed OK.
bool MessageDlg(const std::string& Text, TMessageButtons Buttons);

// Shows the exception that is being handled in the error box. For catch blocks only.
void ShowException(HWND Owner) noexcept;
