#pragma once
// ContentListController: the pattern of the three content lists (notices, help
// centre, about us). Each shows the titles of one article channel of the
// service, 15 a page, with pull-to-refresh and load-more; a tapped title opens
// the article page with the article's id and the list's title. A title without
// an id opens nothing.
//
// Paging follows the shared rules (ui/Pager.h); the service's result code is not
// looked at: an answer without "articleItemList" is a page without entries. A
// visitor may read the lists: they stay when a session ends.
// What differs between the lists (title, channel, how items are kept, the row's
// accessory, how the article page gets its title) is the subclasses'.
#include <memory>
#include <string>

#include "content/GeneralViewController.h"
#include "ui/MainViewController.h"
#include "ui/Session.h"

class ContentListController : public Paged<MainViewController>, public Session::OpenToVisitors {
public:
    ContentListController() { heights = {.row = std::nullopt, .header = 0.001, .footer = 65}; }
    static constexpr long long kPageSize = 15;

    void viewDidLoad() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return itemCount(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

protected:
    // The list's navigation title and its channel (the path part after "/articleList/").
    virtual std::string listTitle() const = 0;
    virtual std::string channel() const = 0;
    virtual TableViewCellAccessoryType rowAccessory() const { return TableViewCellAccessoryType::None; }
    // Gives the article page its title ("消息公告", "帮助中心", "关于我们").
    virtual void titleArticlePage(GeneralViewController& page) const = 0;

    // The items: kept as the service's dictionaries unless a list keeps them otherwise.
    virtual void clearItems() { dataArray.clear(); }
    virtual void appendItem(const Value& item) { dataArray.push_back(item); }
    virtual long itemCount() const { return (long)dataArray.size(); }
    virtual std::string itemTitle(size_t index) const { return dataArray[index]["title"].stringValue(); }
    virtual std::string itemId(size_t index) const { return dataArray[index]["id"].stringValue(); }
};
