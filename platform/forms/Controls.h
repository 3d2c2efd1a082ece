#pragma once

#include "platform/forms/Control.h"

#include <commctrl.h>

#include <cstdint>

// One thin wrapper for each of the system's controls. Above each stands what it takes from its
// layout besides what every TControl does.

// Alignment (taRightJustify), AutoSize.
class TLabel : public TControl {
public:
    TLabel(TForm& Owner, const TLayout& Layout);
};

class TPanel : public TControl {
public:
    TPanel(TForm& Owner, const TLayout& Layout);
};

// OnClick. The keyboard presses it by Alt and its letter, or by Space or Enter while it has the
// focus.
class TButton : public TControl {
public:
    TButton(TForm& Owner, const TLayout& Layout);

private:
    bool HandleKey(const MSG& Message) override;
    void Command(WORD Code) override;
    void Click();

    const TNotifyEvent OnClick;
};

// Checked, OnClick (after each change of state).
class TCheckBox : public TControl {
public:
    TCheckBox(TForm& Owner, const TLayout& Layout);

    bool Checked() const;
    void SetChecked(bool Value);

private:
    void Command(WORD Code) override;

    const TNotifyEvent OnClick;
};

// A drop-down list. Item (repeated), DropDownCount, OnChange (when the user picks an item).
class TComboBox : public TControl {
public:
    TComboBox(TForm& Owner, const TLayout& Layout);

    // -1 while no item is selected.
    int ItemIndex() const;
    void SetItemIndex(int Index);

private:
    bool HandleKey(const MSG& Message) override;
    void Command(WORD Code) override;

    const TNotifyEvent OnChange;
};

// An edit field with an up-down control. MinValue, MaxValue, Value.
class TSpinEdit : public TControl {
public:
    TSpinEdit(TForm& Owner, const TLayout& Layout);

    // As typed, or MinValue when the text is no integer. The text is brought into the range only
    // when the focus moves on to another control.
    std::int32_t Value() const;
    std::int32_t ValueInRange() const;
    void SetValue(std::int32_t Number); // Brings the number into the range.
    void SetEnabled(bool Enabled) override;

    const std::int32_t MinValue;
    std::int32_t MaxValue;

private:
    bool HandleKey(const MSG& Message) override;
    void Command(WORD Code) override;
    bool Notify(const NMHDR& Header) override;

    HWND UpDown;
};

// BorderWidth, Step.
class TProgressBar : public TControl {
public:
    TProgressBar(TForm& Owner, const TLayout& Layout);

    void SetPosition(std::int32_t Value);
    void SetMax(std::int32_t Value);
    void StepIt(); // Stops at the maximum.

private:
    const int Step;
    int Width = 0;
    std::int32_t Position = 0;
    std::int32_t Max = 0;
};

// Width, Height, Icon (repeated; the name of an icon resource).
class TImageList : public TObject {
public:
    TImageList(TForm& Owner, const TLayout& Layout);

    HIMAGELIST Handle() const { return Images.get(); }

private:
    TOwned<HIMAGELIST, ImageList_Destroy> Images;
};

// Refers to one row of a list view, and asks the control each time.
class TListItem {
public:
    TListItem(HWND ListView, int Row) : List(ListView), Index(Row) {}

    bool Checked() const;
    void SetChecked(bool Value) const;
    int ImageIndex() const;
    void SetImageIndex(int Image) const;

private:
    HWND List;
    int Index;
};

// A report of one column with grid lines and check boxes. ColumnCaption, ColumnWidth, FontColor,
// SmallImages (an image list that stands earlier in the layout).
class TListView : public TControl {
public:
    TListView(TForm& Owner, const TLayout& Layout);

    struct TRow {
        std::string Caption;
        int ImageIndex;
    };

    // Appends unticked rows. It raises rather than skip one, which would shift all the later ones.
    void Add(const std::vector<TRow>& Rows);
    int Count() const;
    TListItem Item(int Row) const { return {Handle(), Row}; }

    // Turn it off around a change to many rows, or the control lays itself out anew for each.
    void SetRedraw(bool On);

    // By the layout's pixels, to the nearest whole row.
    void Scroll(int DX, int DY);
};
