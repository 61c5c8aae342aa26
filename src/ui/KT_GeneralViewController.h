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
// It has the paging members but no table: a paged page makes its own table,
// header and footer (in configurationRefreshing, say) and hands them to
// pager.attach(...); see Pager.h.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/Pager.h"
#include "uikit/Control.h"
#include "uikit/ViewController.h"

class KT_GeneralViewController : public ViewController {
public:
    void viewDidLoad() override;

    virtual void initializeData() {}
    virtual void loadNewData() {}
    virtual void loadMoreData() {}
    virtual void loadDataWithPageNumber(long long pageNumber) {}
    virtual void leftButton();
    virtual void rightButton();
    virtual void configurationNavigationController();
    virtual void configurationRefreshing() {}
    // The action of both default bar buttons (the tapped button).
    virtual void notice(Control& sender) {}
    virtual void loginAction(Control& sender) {}

    std::vector<Value> dataArray;
    long long pageNumber() const { return pager.pageNumber(); }
    void setPageNumber(long long n) { pager.setPageNumber(n); }
    bool isPullRefresh() const { return pager.isPullRefresh(); }
    void setIsPullRefresh(bool b) { pager.setIsPullRefresh(b); }
    Pager pager;

protected:
    // A bar button of the default kind: system type, the frame, the background
    // picture, calling notice on touch-up-inside.
    std::shared_ptr<Button> noticeButton(Rect frame, const std::string& backgroundImageName);
};
