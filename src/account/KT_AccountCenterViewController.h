#pragma once
// Account settings "账户设置": three rows (the card binding and verification
// state, changing the login password, changing the transaction password) and a
// "退出登录" button under them.
//
// Each time the page is about to show it reloads the user record ("/user"); its
// "bankStatus" drives the first row, and says whether a tap on it opens the
// bound card or the binding page: until a record has come, the tap is told the
// transport-failure alert and the record is asked for again. After a successful real-name verification
// ("realName" at 1) the next showing lays a one-time guide picture over the whole
// window; leaving the page removes the flag, so the guide comes once.
//
// Logout asks first and only then tells the service ("/logout"); the session
// ends on the device whatever the service answers, so a user can always log
// out: this page and every other page of the session close, and one login page
// is presented.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "uikit/AlertView.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KT_AccountCenterViewController : public ViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public ActionSheetDelegate {
public:
    // The tag of the guide picture on the window.
    static constexpr int kGuideTag = 112000;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void cancelAction();
    void removeImageView();
    // Takes the guide picture off the application's window.
    static void removeGuide();
    void quitLogin();

    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    double heightForHeaderInSection(TableView&, long) override;
    double heightForFooterInSection(TableView&, long) override;
    std::shared_ptr<View> viewForFooterInSection(TableView&, long section) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    void actionSheetClickedButtonAtIndex(ActionSheet&, long index) override;

    std::shared_ptr<TableView> tableView;
    std::vector<std::string> nameArray;
    std::vector<std::string> tupianArray;
    // The last "R0001" answer of "/user"; an empty object until then.
    Value dataDic = Value::object();

private:
    void showRealNameGuide();
    void loadUser();
    int bankStatus() const;
    PageLoad user_;
};
