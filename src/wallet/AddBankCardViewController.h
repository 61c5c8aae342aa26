#pragma once
// The older add-card page "添加银行卡", opened by the older top-up and withdrawal
// pages (after they set the session key "bank" to "1"). The holder's name, ID
// number and registration time come from "/bankTo" (loaded on every appearance);
// the person gives the card number, picks the bank from a picker that stands in
// for the bank row's keyboard, and names the branch. "前往绑定" posts the binding
// ("/bankSignSave") and pays its verification debit on the bank-card kit page
// (CardPayViewController). Missing real-name verification leads to one of the
// older real-name pages.
//
// The bank is the one the person picked (or the one the load showed): the
// picker's titles change nothing. The picker opens once the banks came: before,
// the tap waits for them (or is told how the load ended, and it is asked again). One binding is sent at a time, and none
// before the load came (told, and loaded again); values the load lacks go as
// empty texts. When a binding's result is not known the card number is emptied
// (typed again to send again). A load fills the form where the member has not
// typed or picked since: what was set while it was out stands over its answer.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/FormFill.h"
#include "ui/GroupView.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/PickerView.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

class AddBankCardViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public PickerViewDataSource,
                                  public PickerViewDelegate,
                                  public TextFieldDelegate,
                                  public AlertViewDelegate,
                                  public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override { return make<AddBankCardViewController>(); }
    std::shared_ptr<TableView> tableView();
    std::shared_ptr<GroupView> topView;     // card number
    std::shared_ptr<GroupView> midelView;   // bank
    std::shared_ptr<GroupView> bottomView;  // branch
    std::string realName;
    std::shared_ptr<PickerView> pickerView;
    std::vector<Value> dataArray;           // "bankCardList": {"bankId", "bankName"}
    std::shared_ptr<ImageView> downImage;
    std::string bankId;
    std::shared_ptr<Button> SureButton;
    std::string number;                     // the loaded card number; decides "btype"
    Value dic;                              // the last "/bankTo" answer with "R0001"

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadBankList();
    void cancelAction();
    void fingerTapped();
    void addBankCard();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    // The older verification page for an answer of "/userReal/<userId>": the
    // name check past scene 3 while not verified, else the real-name page.
    static std::shared_ptr<ViewController> verificationPage(const Value& userReal);

    long numberOfComponentsInPickerView(PickerView&) override { return 1; }
    long numberOfRowsInComponent(PickerView&, long) override { return (long)dataArray.size(); }
    std::string titleForRow(PickerView&, long row, long component) override;
    void didSelectRow(PickerView&, long row, long component) override;
    // The bank row's picker opens only on the banks the load brought.
    bool textFieldShouldBeginEditing(TextField& field) override;

    long numberOfRowsInSection(TableView&, long) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 0.001; }

    bool submitting() const { return submission_.inFlight(); }

private:
    void buildForm();
    void apply(const Value& answer);
    void realNameRouting();
    std::shared_ptr<TableView> tableView_;
    PageLoad bank_;
    // What the loads write into the form, never over what the member typed or picked since.
    FormFill fill_;
    PageLoad verification_;  // which verification page the member needs
    Submission submission_;
};
