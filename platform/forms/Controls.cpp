#include "platform/forms/Controls.h"

#include "platform/forms/Form.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace {

bool IsKeyRepeat(const MSG& Message)
{
    return HIWORD(Message.lParam) & KF_REPEAT;
}

bool IsMnemonic(const std::string& Caption, const MSG& Message)
{
    // While no window has the focus, a bare letter comes as WM_SYSCHAR too.
    if (!(HIWORD(Message.lParam) & KF_ALTDOWN))
        return false;
    const std::wstring wide = Widen(Caption);
    const std::size_t mark = wide.find(L'&');
    const wchar_t typed = static_cast<wchar_t>(Message.wParam);
    return mark != std::wstring::npos &&
           CompareStringOrdinal(&wide[mark + 1], 1, &typed, 1, TRUE) == CSTR_EQUAL;
}

} // namespace

TLabel::TLabel(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_STATICA,
               Layout.Text("Alignment") == "taRightJustify" ? SS_RIGHT : SS_LEFT)
{
    if (Layout.Flag("AutoSize", true))
        WidenToFitCaption(0);
}

TPanel::TPanel(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_STATICA, WS_CLIPCHILDREN)
{
}

TButton::TButton(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_BUTTONA, BS_PUSHBUTTON | WS_TABSTOP),
      OnClick(Owner.Handler<TNotifyEvent>(Layout, "OnClick"))
{
}

bool TButton::HandleKey(const MSG& Message)
{
    const bool enter =
        Message.message == WM_KEYDOWN && Message.wParam == VK_RETURN && Message.hwnd == Handle();
    // While the mouse is captured, a drop-down list is open and its choice is not made yet.
    const bool mnemonic =
        Message.message == WM_SYSCHAR && !GetCapture() && IsMnemonic(Caption(), Message);
    // A key that is held down must not go on pressing.
    if ((enter || mnemonic) && !IsKeyRepeat(Message))
        Click();
    return enter || mnemonic;
}

void TButton::Command(WORD Code)
{
    if (Code == BN_CLICKED)
        Click();
}

void TButton::Click()
{
    if (IsWindowEnabled(Handle()))
        OnClick(this);
}

TCheckBox::TCheckBox(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_BUTTONA, BS_AUTOCHECKBOX | WS_TABSTOP),
      OnClick(Owner.Handler<TNotifyEvent>(Layout, "OnClick"))
{
    constexpr int BoxAndGap = 20;
    WidenToFitCaption(BoxAndGap);
    Send(BM_SETCHECK, Layout.Flag("Checked") ? BST_CHECKED : BST_UNCHECKED);
}

bool TCheckBox::Checked() const
{
    return Send(BM_GETCHECK) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool Value)
{
    if (Value == Checked())
        return;
    Send(BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED);
    OnClick(this);
}

void TCheckBox::Command(WORD Code)
{
    if (Code == BN_CLICKED)
        OnClick(this);
}

TComboBox::TComboBox(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_COMBOBOXA, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
      OnChange(Owner.Handler<TNotifyEvent>(Layout, "OnChange"))
{
    for (const std::string& item : Layout.Texts("Item"))
        Send(CB_ADDSTRING, 0, item.c_str());

    // Common controls 5 take the list's height from the window's, and 6 from a message.
    const int visible = Layout.Integer("DropDownCount");
    const int list = visible * static_cast<int>(Send(CB_GETITEMHEIGHT)) + 2;
    RECT closed{};
    GetClientRect(Handle(), &closed);
    SetWindowPos(Handle(), nullptr, 0, 0, closed.right, closed.bottom + list,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Send(CB_SETMINVISIBLE, visible);
}

int TComboBox::ItemIndex() const
{
    return static_cast<int>(Send(CB_GETCURSEL));
}

void TComboBox::SetItemIndex(int Index)
{
    Send(CB_SETCURSEL, Index);
}

// Tab out of the open list keeps the item under the mouse, which Windows does not report.
bool TComboBox::HandleKey(const MSG& Message)
{
    if (Message.message == WM_KEYDOWN && Message.wParam == VK_TAB && Send(CB_GETDROPPEDSTATE)) {
        Send(CB_SHOWDROPDOWN, FALSE);
        OnChange(this);
    }
    return false;
}

void TComboBox::Command(WORD Code)
{
    if (Code == CBN_SELCHANGE)
        OnChange(this);
}

TSpinEdit::TSpinEdit(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_EDITA, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
      MinValue(Layout.Integer("MinValue")), MaxValue(Layout.Integer("MaxValue")),
      UpDown(CreateWindowExA(0, UPDOWN_CLASSA, nullptr,
                             WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0,
                             GetParent(Handle()), nullptr, OwnModule(), nullptr))
{
    // The text alone holds the value. The arrows rest in mid-range and only tell their direction.
    SendMessageA(UpDown, UDM_SETRANGE32, 0, 2);
    SendMessageA(UpDown, UDM_SETPOS32, 0, 1);
    SendMessageA(UpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
    EnableWindow(UpDown, IsWindowEnabled(Handle()));
    SetValue(Layout.Integer("Value"));
}

std::int32_t TSpinEdit::Value() const
{
    return ParseDecimal(Caption()).value_or(MinValue);
}

std::int32_t TSpinEdit::ValueInRange() const
{
    return std::clamp(Value(), MinValue, MaxValue);
}

void TSpinEdit::SetValue(std::int32_t Number)
{
    SetCaption(std::to_string(std::clamp(Number, MinValue, MaxValue)));
}

void TSpinEdit::SetEnabled(bool Enabled)
{
    TControl::SetEnabled(Enabled);
    EnableWindow(UpDown, Enabled);
}

// Swallows the printable characters that no integer has.
bool TSpinEdit::HandleKey(const MSG& Message)
{
    const WPARAM typed = Message.wParam;
    return Message.message == WM_CHAR && Message.hwnd == Handle() && typed >= ' ' && typed != '+' &&
           typed != '-' && (typed < '0' || typed > '9');
}

void TSpinEdit::Command(WORD Code)
{
    if (Code == EN_KILLFOCUS && IsChild(Form.Handle(), GetFocus()))
        SetValue(Value());
}

bool TSpinEdit::Notify(const NMHDR& Header)
{
    if (Header.hwndFrom != UpDown || Header.code != UDN_DELTAPOS)
        return false;
    SetValue(ValueInRange() + (reinterpret_cast<const NMUPDOWN&>(Header).iDelta > 0 ? 1 : -1));
    return true;
}

TProgressBar::TProgressBar(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, PROGRESS_CLASSA, 0), Step(Layout.Integer("Step"))
{
    const int border = Form.Scale(Layout.Integer("BorderWidth"));
    RECT bar{};
    GetWindowRect(Handle(), &bar);
    MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&bar), 2);
    InflateRect(&bar, -border, -border);
    Width = bar.right - bar.left;
    MoveWindow(Handle(), bar.left, bar.top, Width, bar.bottom - bar.top, FALSE);
}

void TProgressBar::SetPosition(std::int32_t Value)
{
    Position = Value;
    Send(PBM_SETPOS, Position);
}

void TProgressBar::SetMax(std::int32_t Value)
{
    Max = Value;
    Send(PBM_SETRANGE32, 0, Max);
}

// The control repaints at every step, which can take longer than the step's own work. So it hears
// only of those that move the bar by a pixel.
void TProgressBar::StepIt()
{
    if (Position >= Max)
        return;
    const auto pixels = [&] { return std::int64_t{Position} * Width / Max; };
    const std::int64_t before = pixels();
    Position += Step;
    if (pixels() != before)
        Send(PBM_SETPOS, Position);
}

TImageList::TImageList(TForm&, const TLayout& Layout)
{
    const int width = Layout.Integer("Width");
    const int height = Layout.Integer("Height");
    Images.reset(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 1));
    for (const std::string& name : Layout.Texts("Icon")) {
        const TOwned<HICON, DestroyIcon> icon(static_cast<HICON>(
            LoadImageA(OwnModule(), name.c_str(), IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
        if (!icon || ImageList_AddIcon(Handle(), icon.get()) < 0)
            throw Exception("Cannot load the icon " + name);
    }
}

bool TListItem::Checked() const
{
    // Only the ticked image counts. ListView_GetCheckState takes a missing row for a ticked one.
    return ListView_GetItemState(List, Index, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void TListItem::SetChecked(bool Value) const
{
    ListView_SetCheckState(List, Index, Value);
}

int TListItem::ImageIndex() const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = Index;
    ListView_GetItem(List, &item);
    return item.iImage;
}

void TListItem::SetImageIndex(int Image) const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = Index;
    item.iImage = Image;
    ListView_SetItem(List, &item);
}

TListView::TListView(TForm& Owner, const TLayout& Layout)
    : TControl(Owner, Layout, WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP,
               WS_EX_CLIENTEDGE)
{
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    Send(LVM_SETTEXTCOLOR, 0, Layout.Integer("FontColor"));
    // The control gets a copy to keep. Told to share its image lists, it would not free its own
    // check boxes either.
    const auto& images = Form.Component<TImageList>(Layout.Text("SmallImages"));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, ImageList_Duplicate(images.Handle()));

    std::string caption = Layout.Text("ColumnCaption");
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = caption.data();
    column.cx = Form.Scale(Layout.Integer("ColumnWidth"));
    Send(LVM_INSERTCOLUMNA, 0, &column);
}

void TListView::Add(const std::vector<TRow>& Rows)
{
    SetRedraw(false);
    const bool added = std::ranges::all_of(Rows, [&](const TRow& Row) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = INT_MAX;
        item.pszText = const_cast<char*>(Row.Caption.c_str());
        item.iImage = Row.ImageIndex;
        return Send(LVM_INSERTITEMA, 0, &item) >= 0;
    });
    SetRedraw(true);
    if (!added)
        throw Exception("Cannot add a row to the list");
}

void TListView::SetRedraw(bool On)
{
    Send(WM_SETREDRAW, On);
    if (On)
        InvalidateRect(Handle(), nullptr, TRUE);
}

int TListView::Count() const
{
    return static_cast<int>(Send(LVM_GETITEMCOUNT));
}

void TListView::Scroll(int DX, int DY)
{
    Send(LVM_SCROLL, Form.Scale(DX), Form.Scale(DY));
}
