#pragma once

#include "dialog/uMain.h"
#include "tests/support/Test.h"

inline void ShowDialog(const TStringList& Paths)
{
    TfrMain dialog;
    dialog.FileList = Paths;
    dialog.ShowModal();
}

inline TDialogDriver Open(const TStringList& Paths = {})
{
    return TDialogDriver([Paths] { ShowDialog(Paths); });
}

inline std::string QuestionAbout(const std::string& Name)
{
    return "The following read-only file: \"" + Name + "\" will be wiped. Are you sure?";
}
