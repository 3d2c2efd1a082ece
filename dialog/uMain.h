#pragma once

#include "engine/uFileWiper.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"

#include <optional>

// The wipe dialog: fill FileList, call ShowModal once, and destroy it, which saves the settings.
// It closes itself after its one run. Its Tag is the stop flag.
class TfrMain : public TForm {
public:
    TfrMain();
    ~TfrMain() override;

    // The full paths to offer. Once the dialog is shown, row i of the list stands for path i.
    std::optional<TStringList> FileList;

private:
    void FormCreate(TObject* Sender);
    void cbAllClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void imgAboutMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imgAboutMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imgAboutClick(TObject* Sender);
    void btnWipeClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void cbxMethodChange(TObject* Sender);
    void AbortWiper(TWiper& Sender, bool& Abort);

    void ExchangeAboutPictures();
    void SortFileList();
    void RestoreSettings();
    void CheckAllItems(bool Checked);

    void ProcessMessages();
    bool Stopped() const { return Tag == 1; }

    // These answer false when data may have survived against the user's wish.
    bool WipeRows(std::uint8_t Method);
    bool WipeFile(const std::string& Path, std::uint8_t Method, std::int32_t Passes);
    bool WipeFolder(const std::string& Path, std::uint8_t Method, std::int32_t Passes);
    bool WipeContent(const std::string& Path, std::uint8_t Method, std::int32_t Passes);

    TListView& lvFiles = Component<TListView>("lvFiles");
    TButton& btnWipe = Component<TButton>("btnWipe");
    TCheckBox& cbAll = Component<TCheckBox>("cbAll");
    TButton& btnCancel = Component<TButton>("btnCancel");
    TImage& imgAbout = Component<TImage>("imgAbout");
    TImage& imgAboutHidden = Component<TImage>("imgAboutHidden");
    TProgressBar& pbProgressOverall = Component<TProgressBar>("pbProgressOverall");
    TComboBox& cbxMethod = Component<TComboBox>("cbxMethod");
    TSpinEdit& txtPasses = Component<TSpinEdit>("txtPasses");
    TCheckBox& cbWarning = Component<TCheckBox>("cbWarning");
    TCheckBox& cbSubDirs = Component<TCheckBox>("cbSubDirs");
};
