#pragma once
// The home page, root page of the first tab, shown without a navigation bar: a
// table of two rows, the banner carousel and the featured project's card, both
// loaded by one index request at set-up and on pull-to-refresh (never on later
// appearances). Each time it is about to appear it asks for the pop-up notice
// (shown over the whole window unless that very picture was already tapped, and
// not while a login page is presented: it waits until that one is closed),
// ends the logged-out state ("timeFlag") and asks the user centre whether the
// login still holds.
//
// Banners open the activity page (activity targets) or the article page (article
// targets); the card's button opens the featured project's detail, and nothing
// when the index holds no project with an id. A tap on it before any index has
// come, or after the last load failed or was refused, is told and the index
// asked for again.
#include <memory>
#include <string>
#include <vector>

#include "components/RefreshControl.h"
#include "foundation/Value.h"
#include "invest/HomePageSecondModel.h"
#include "invest/KT_BackImageHomeView.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/ImageView.h"
#include "uikit/TableView.h"

class KT_HomePageViewController : public KT_GeneralViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public Session::OpenToVisitors {
public:
    // The interface file's views: the table fills the page.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Set-up hooks.
    void loadNewData() override { loadDataWithPageNumber(1); }
    void loadMoreData() override { loadDataWithPageNumber(1); }
    void loadDataWithPageNumber(long long pageNumber) override;
    void leftButton() override {}
    void rightButton() override {}
    void configurationNavigationController() override;
    void configurationRefreshing() override;

    // Table: always two rows.
    long numberOfRowsInSection(TableView&, long section) override { return 2; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;

    // The card's button: the featured project's detail. While no index has come
    // (not yet, failed or refused) the member is told and the index asked for again.
    void investAction();
    // The pop-up notice view, made on first use.
    std::shared_ptr<KT_BackImageHomeView> BackimageView();

    std::shared_ptr<TableView> tableView;
    std::shared_ptr<ImageView> logoImageView;           // "imageBackHome" over the table
    std::shared_ptr<HomePageSecondModel> secondModel;  // null until a project arrives
    Value dic;   // the last "indexBorrow"
    Value ID;    // its "id"
    Value name;  // its "name"
    bool isLogin = false;

    // The page is the same for a visitor: only the login mark goes, and the
    // notice, so that the login page is on top.
    void sessionEnded() override;

private:
    void showIndex(const Value& answer);
    void stopRefreshing();
    void requestNotice();
    void handleNotice(const Value& answer);
    void probeUserCenter();
    void openActivity(const std::string& id);
    void openArticle(const std::string& id);
    std::shared_ptr<KT_BackImageHomeView> backImageView_;
    PageLoad index_;
    PageLoad notice_;
};
