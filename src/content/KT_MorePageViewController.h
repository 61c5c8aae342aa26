#pragma once
// KT_MorePageViewController: the more page "更多", root of the fourth tab, made
// from its interface file. A short menu: the activity centre and the notices;
// the friend invitation, about us, the help centre and the customer-service
// hotline; under them a "退出登录" button while the user is logged in.
//
// Each time the page is about to show it asks the service whether the login
// still holds ("/userCenter": "R0001" logged in, "U0000" not, which also stores
// "3" under "select"); any other answer or a failure changes nothing. The
// invitation opens only for a logged-in user.
//
// Logout asks first; once confirmed it tells the service ("/logout", with the
// token still stored) and ends the session on the device whatever the service
// answers: the token goes, "select" becomes "3" and the login page is presented.
//
// The hotline is a setting (AppConfig::hotline, written with dashes): a sheet
// offers the call, an alert confirms it, and the call opens "tel://" with the
// number's digits.
#include <memory>
#include <string>

#include "content/KT_QuitLoginCell.h"
#include "ui/KT_GeneralViewController.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"

class KT_MorePageViewController : public KT_GeneralViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public ActionSheetDelegate,
                                  public AlertViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void quitLogin();
    void quitLoginMassage();

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 8; }
    std::shared_ptr<View> viewForFooterInSection(TableView& tableView, long section) override;
    double heightForFooterInSection(TableView&, long section) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) override;
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    // The hotline as the sheet and the alert show it.
    static std::string hotline();

    bool isLogin = false;  // what the last probe (or a logout) said
    std::shared_ptr<TableView> tableView;
    std::shared_ptr<KT_QuitLoginCell> cell;  // registered, never filled
    std::shared_ptr<Button> quitButton;      // the button of the footer last built
    std::shared_ptr<View> Aview;             // the footer last built
    std::shared_ptr<ActionSheet> actionSheet;  // the logout confirmation last shown

private:
    void showHotlineSheet();
    void confirmLogout();
    void push(const std::shared_ptr<ViewController>& page);
};
