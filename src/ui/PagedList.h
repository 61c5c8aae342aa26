#pragma once
// PagedList: the paging members of a list page, whatever view controller it is.
// It holds the page's Pager (see Pager.h for the rules) with the paging
// pattern's state (pageNumber, isPullRefresh) and its three hooks, empty here:
// loadNewData (pull-down and first load), loadMoreData (pull-up) and
// loadDataWithPageNumber (one page's request).
//
// Paged<Base> is a page of such a Base whose pull-down and pull-up page through
// the pager: loadNewData asks for page 1 (replacing the list), loadMoreData for
// the page after the last one unless a load is out. What stays the page's own is
// loadDataWithPageNumber (usually one pager.request) and its rows:
//
//   class MyList : public Paged<MainViewController> {
//       void loadDataWithPageNumber(long long page) override { pager.request(this, page, {...}); }
//   };
#include <type_traits>

#include "ui/Pager.h"

class PagedList {
public:
    virtual ~PagedList() = default;

    Pager pager;
    long long pageNumber() const { return pager.pageNumber(); }
    void setPageNumber(long long n) { pager.setPageNumber(n); }
    bool isPullRefresh() const { return pager.isPullRefresh(); }
    void setIsPullRefresh(bool b) { pager.setIsPullRefresh(b); }

    // Hooks of the paging pattern, empty here.
    virtual void loadNewData() {}
    virtual void loadMoreData() {}
    virtual void loadDataWithPageNumber(long long pageNumber) {}
};

template <typename Base>
class Paged : public Base {
    static_assert(std::is_base_of_v<PagedList, Base>, "a paged page's base has the paging members");

public:
    using Base::Base;
    void loadNewData() override { this->loadDataWithPageNumber(this->pager.loadNew()); }
    void loadMoreData() override {
        if (auto page = this->pager.loadMore()) this->loadDataWithPageNumber(*page);
    }
};
