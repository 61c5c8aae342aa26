#pragma once
// The product detail page. The list and the home page's featured card open it
// from its interface file "KT_ProductDetailViewController", hand it the project's
// id and name (the home card also sets Mask to "1") and push it with the tab bar
// hidden.
//
// Six rows: the figures, the terms, three links (project information, project
// materials, investors) and one action button. Each time the page is about to
// show it asks for the user centre (the real-name status) and for the project's
// detail, without waiting for either; whichever answer comes redraws the rows
// from what is stored at that moment. The button reads, first rule first:
//   "请先登录"      no session is held, or the detail came with userFlg 0;
//   "绑卡认证"      no user-centre answer "R0001" yet, or a real-name status of 0;
//   "立即投资"      the project is "募集中" and userFlg is 1;
//   "申购其他项目"  otherwise.
// and opens the login page (presented), the binding page, the investment
// confirmation, or goes back, by its title. A detail that has not come (or whose
// load failed or was refused) does not take a member holding a session for
// logged out: the button, and the rows that hand on what the detail brought,
// tell the member and ask for it again; the button does the same while the
// real-name status has not come. A visitor's "请先登录" and the rows'
// "请登录后查看" need nothing of the detail.
//
// The navigation bar is hidden while the page shows: the page draws its own
// back button and title on the table. A visitor may see the page: when a
// session ends it stays, forgets at once the member's real-name status, balance
// and red packets, and loads the detail again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/RefreshControl.h"
#include "invest/BorImage.h"
#include "invest/InvestDetail.h"
#include "invest/VerifyInfo.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"

class KT_ProductDetailViewController : public KT_GeneralViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public Session::OpenToVisitors {
public:
    std::string idString;
    std::string nameString;
    std::string Mask;  // "1" when the home page's card opened it; not read

    // From the last detail answer "R0001" (null / empty until then).
    InvestDetailPtr detail;
    VerifyInfoPtr verifyInfo;
    std::vector<BorImagePtr> userArray;
    std::string baseInfo;
    // "%@" of the last user-centre answer's "realStatus" ("R0001" only); nil until then.
    std::optional<std::string> realStatu;

    std::shared_ptr<TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Hooks of the page base.
    void initializeData() override;
    void loadNewData() override;
    void loadMoreData() override;
    void loadDataWithPageNumber(long long pageNumber) override;
    void leftButton() override;
    void rightButton() override {}
    void sessionEnded() override;
    void configurationNavigationController() override;
    void configurationRefreshing() override;

    void registerCells();
    // The action button's title by the rules above, from what is stored now.
    std::string buttonTitle() const;

    // Actions.
    void commonAction(Button& sender);
    void cancelAction();
    // Not sent by any control of the page.
    void subscribeBtnAction();
    void shareBtnAction() {}
    void pushToLogin();

    // Table.
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // The page's own header, drawn on the table.
    std::shared_ptr<Button> headerBackButton;
    std::shared_ptr<Label> headerTitleLabel;

private:
    std::string currentButtonTitle() const;
    // Whether the member counts as logged out (the first rule of the button).
    bool loggedOut() const;
    void loadUserCenter();
    void loadDetail();
    void showDetail(const Value& answer);
    void endRefreshing();
    void presentLogin();
    void pushSubscribe();
    std::shared_ptr<RefreshHeader> header_;
    PageLoad userCentre_;
    PageLoad detail_;
};
