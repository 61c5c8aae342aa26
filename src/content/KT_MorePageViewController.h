#pragma once
// KT_MorePageViewController: the more page "更多", root of the fourth tab, made
// from its interface file. A short menu: the activity centre and the notices;
// the friend invitation, about us, the help centre and the customer-service
// hotline; under them a "退出登录" button while the user is logged in.
//
// Each time the page is about to show it asks the service whether the login
// still holds ("/userCenter": "R0001" logged in, "U0000" not, which also stores
// "3" under "select" and ends a stored session); any other answer or a failure
// changes nothing. The invitation opens for a logged-in user; without a stored
// session it says "登录账户后邀请好友"; with one that no probe has confirmed, it
// goes through the probe (PageLoad::ready): a tap while the probe is out waits
// for it and then opens the invitation, a failed or refused probe is told and
// asked for again.
//
// Logout asks first; once confirmed, "select" becomes "3" and the session ends
// through the kit (Session::logout: the service hears of it, the token goes,
// the pages of the session close on every tab, one login page is presented).
// The page is a tab root and stays: whenever a session ends it shows itself
// logged out.
//
// The hotline is a setting (AppConfig::hotline, written with dashes), offered
// as every page offers it (ui/HotlineCall.h).
#include <memory>
#include <string>

#include "content/KT_QuitLoginCell.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"

class KT_MorePageViewController : public KT_GeneralViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public ActionSheetDelegate,
                                  public Session::OpenToVisitors {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void quitLogin();
    void sessionEnded() override;

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 8; }
    std::shared_ptr<View> viewForFooterInSection(TableView& tableView, long section) override;
    double heightForFooterInSection(TableView&, long section) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) override;

    // The hotline as the sheet and the alert show it.
    static std::string hotline();

    bool isLogin = false;  // what the last probe (or a logout) said
    std::shared_ptr<TableView> tableView;
    std::shared_ptr<KT_QuitLoginCell> cell;  // registered, never filled
    std::shared_ptr<Button> quitButton;      // the button of the footer last built
    std::shared_ptr<View> Aview;             // the footer last built
    std::shared_ptr<ActionSheet> actionSheet;  // the logout confirmation last shown

private:
    PageLoad login_;  // the probe: "/userCenter"
    void probeLogin();
    void inviteFriends();
    void showHotlineSheet();
    void confirmLogout();
    void push(const std::shared_ptr<ViewController>& page);
};
