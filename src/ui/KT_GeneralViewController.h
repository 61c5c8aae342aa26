#pragma once
// KT_GeneralViewController: the base of pages that build themselves through a
// fixed order of set-up hooks. viewDidLoad calls, in this order:
//   initializeData, loadNewData, leftButton, rightButton,
//   configurationNavigationController, configurationRefreshing.
// So a page's first request (sent from loadNewData) leaves before its bar
// buttons, bar look and refresh controls exist; its answer always arrives after
// all six hooks have run.
//
// Defaults: a 13 × 21 "Arrow.png" button on the left of the navigation bar and a
// 20 × 20 "icontubiao.png" one on the right, both calling notice (empty here);
// the bar's background "daohanglan.png" and an orange (255, 127, 0) title in the
// system font of 17. The other hooks are empty.
//
// It has the paging members (PagedList.h; its loadNewData, loadMoreData and
// loadDataWithPageNumber are hooks here, empty) but no table: a paged page makes
// its own table, header and footer (in configurationRefreshing, say) and hands
// them to the pager; see Pager.h.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/PagedList.h"
#include "uikit/Control.h"
#include "uikit/ViewController.h"

class NavigationBar;

class KT_GeneralViewController : public ViewController, public PagedList {
public:
    void viewDidLoad() override;

    virtual void initializeData() {}
    virtual void leftButton();
    virtual void rightButton();
    virtual void configurationNavigationController();
    virtual void configurationRefreshing() {}
    // The action of both default bar buttons (the tapped button).
    virtual void notice(Control& sender) {}
    virtual void loginAction(Control& sender) {}

    std::vector<Value> dataArray;

protected:
    // A bar button of the default kind: system type, the frame, the background
    // picture, calling notice on touch-up-inside.
    std::shared_ptr<Button> noticeButton(Rect frame, const std::string& backgroundImageName);
    // The live pages' bar look on the page's navigation bar: the background
    // "Top_Article.png" and a bold white title of 17. Answers the bar, or null
    // when the page is in no navigation controller (nothing done then).
    std::shared_ptr<NavigationBar> applyLiveBarLook();
};
