#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Graphics.h"

// A picture, drawn from the top-left corner and scaled like the layout. It lies over the images
// before it. Picture (TBitmap or TJPEGImage, a blank, and a resource's name), Cursor (crHandPoint),
// OnMouseDown, OnMouseUp, OnClick.
//
// Every press is followed by its release. A left button released over the picture clicks first,
// unless it was the second press of a double click.
class TImage : public TControl {
public:
    TImage(TForm& Owner, const TLayout& Layout);
    ~TImage() override;

    const TBitmap& Picture() const { return Bitmap; }
    void SetPicture(TBitmap Value);

private:
    static LRESULT CALLBACK SubclassProc(HWND Image, UINT Message, WPARAM W, LPARAM L, UINT_PTR,
                                         DWORD_PTR Self) noexcept;
    bool HandleMessage(UINT Message, WPARAM W, LPARAM L);
    void Paint();
    void Press(TMouseButton Button, bool CanClick, TShiftState Shift, POINT At);
    void Release(TMouseButton Button, TShiftState Shift, POINT At);

    TBitmap Bitmap;
    const HCURSOR Cursor;
    const TMouseEvent OnMouseDown, OnMouseUp;
    const TNotifyEvent OnClick;
    std::vector<TMouseButton> Held;
    bool ClickPending = false;
};
