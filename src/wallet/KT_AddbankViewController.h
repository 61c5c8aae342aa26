#pragma once
// The bank-card binding page "填写银行卡": one scrolling form with the holder's
// name and identity number, a bank chooser, the branch, the card number with a
// large grouped preview, and the transaction password ("设置交易密码" the first
// time, "输入交易密码" while a signing is under way). Every time it is about to
// show it loads the user's card data ("/bankTo") and fills the form from it;
// "确认" checks the form and submits the card ("/bankSignSave"), whose answer is
// a gateway order paid on the payment page (KT_WebPayController): the gateway
// takes a small verification debit from the card.
//
// When the load answers that real-name verification is missing ("M0008_11")
// the page sends the user to the verification page and tells it where to
// return: to the stack's root when the top-up page opened this one (`chongzhi`
// "1"), else to the page under this one. The alert of that answer leads there
// once: back here unverified, the next load's alert only closes, so the member
// is never caught between the two pages. While the member is not verified,
// "确认" says "请先进行实名认证" and leads to the verification page, each time.
// A load fills the form's fields where the member has not typed since: what
// the member typed while it was out (coming back from the verification page,
// say) stands over its answer.
// The back button returns to the root for the top-up page and one page otherwise.
//
// The submission moves money and may set a password: taps are ignored while it
// is in flight and a failed transport is told; when its result is not known the
// card number and the password are emptied (typed again to send again). The form is completed from the
// load: a tap before it arrived (or after it failed) tells the transport-failure
// alert and loads again.
// The card, identity and password values never reach the log in the clear.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/FreshForm.h"
#include "ui/FormFill.h"
#include "ui/GroupView.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/ScrollView.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"
#include "wallet/KT_BankModel.h"

class KT_AddbankViewController : public ViewController,
                                 public FreshForm::Anew,
                                 public AlertViewDelegate,
                                 public TextFieldDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    // Made again after an outcome not known (FreshForm.h), with where it leads
    // when done (`chongzhi`, as its opener set it).
    std::shared_ptr<ViewController> anew() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // "1" when the combined top-up and withdrawal page opens the page.
    void setChongzhi(const std::string& value) { chongzhi = value; }
    std::string chongzhi;

    std::shared_ptr<Button> btn;             // the chooser's arrow; title "0" closed, "1" open
    std::shared_ptr<Button> chooserButton;   // transparent, over the whole chooser row
    std::shared_ptr<TableView> tableView;    // the chooser list while open
    std::shared_ptr<GroupView> topView;      // card number
    std::shared_ptr<ImageView> oneView;      // bank chooser row
    std::shared_ptr<GroupView> twoView;      // branch
    std::shared_ptr<View> BView;             // card-number preview bar
    std::shared_ptr<Label> bigLabel;
    std::shared_ptr<ImageView> BankImage;
    std::shared_ptr<Label> bankLabel;
    Value dic;                               // the last "R0001" answer of "/bankTo"
    std::vector<KT_BankModel> dataArray;     // the banks of the chooser
    std::string number;                      // the last card number a load brought
    std::shared_ptr<Button> button;          // "确认"
    std::string BankId;
    std::shared_ptr<ScrollView> scrollView;
    std::shared_ptr<GroupView> nameView;
    std::shared_ptr<GroupView> cdView;
    std::shared_ptr<GroupView> threeView;    // transaction password

    void cancelAction();
    void choiceBank();
    void baocun();
    void textFieldChanged(TextField& field);
    bool chooserOpen() const;
    bool submitting() const { return submission_.inFlight(); }

    // Each group of four characters preceded by a blank ("abcde" -> " abcd e").
    static std::string groupedCardNumber(const std::string& text);

    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void textFieldDidBeginEditing(TextField& field) override;
    bool textFieldShouldReturn(TextField& field) override;
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) override;

private:
    void loadControll();
    void load();
    void apply(const Value& answer);
    void refuse(const Value& answer);
    void showPreview();
    void chooseBank(const KT_BankModel& bank);
    void closeChooser();
    PageLoad bank_;
    // What the loads write into the form's fields, never over what the member typed since.
    FormFill fill_;
    Submission submission_;
    bool sentToVerification_ = false;  // an alert has led to the verification page
    bool realNameMissing_ = false;     // the last load said the member is not verified
};
