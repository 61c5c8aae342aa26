#pragma once
// OlderArticleController: what the three older article pages (WebDetailController,
// HelpDetailController, AboutUsDetailController) share. The opener gives the
// article's id with setID and pushes the page; the page asks for the article
// once, when its view loads ("/article/<id>", the id as one path segment),
// with the notice "数据加载中,请稍后", and shows it in one SuperCell as tall as
// the screen less 64. A failed request, or an answer that is not a dictionary,
// leaves the table empty and says nothing. A visitor may read it: the page
// stays when a session ends.
#include <memory>
#include <string>
#include <vector>

#include "content/SuperModel.h"
#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class OlderArticleController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public Session::OpenToVisitors {
public:
    void viewDidLoad() override;
    void cancelAction();
    void loadData();

    // Made on first use: plain, the view's size, no separator lines.
    std::shared_ptr<TableView> tableView();

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    double heightForFooterInSection(TableView&, long) override { return 75; }
    std::shared_ptr<View> viewForFooterInSection(TableView&, long) override;

    // The tag stripper of the article pages (the pages themselves do not call it).
    static std::string handleStringWithString(const std::string& text);

    Value ID;  // the article's id, a text or a number by page
    std::vector<SuperModel> dataArray;

protected:
    // The navigation title the page sets ("" sets none).
    virtual std::string pageTitle() const = 0;

private:
    std::shared_ptr<TableView> tableView_;
    PageLoad article_;
};
