#pragma once
// Shared pieces of the product-detail and investing tests: a pinned time zone,
// a page pushed onto a plain stack, and canned answers of the service.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "TestDates.h"
#include "TestHost.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

namespace detailtest {

// A plain root page with `page` pushed onto its stack, as the list pushes the
// detail; requests sent so far (the app's launch) are forgotten. Without
// `settle` the caller waits itself (a hung request never lets the app settle).
inline std::shared_ptr<NavigationController> pushOnPlainStack(TestHost& host, const std::shared_ptr<ViewController>& page,
                                                              bool settle = true) {
    auto root = make<ViewController>();
    root->setTitle("产品列表");
    host.showPage(root);
    host.service().clearRequests();
    auto nav = root->navigationController();
    nav->pushViewController(page, false);
    if (settle) host.settle();
    return nav;
}

// The detail answer of project 1001 with the given login flag, state and extra members.
inline std::string detailJson(const std::string& userFlg = "1", const std::string& state = "\"募集中\"",
                              const std::string& extra = "") {
    std::string members = R"("id":1001,"account":"50000.00","balance":"46000.00","lowestAccount":"100",)"
                          R"("timeLimit":30,"baseApr":"10.00","awardApr":"2.00","showSchedule":8.0,)"
                          R"("styleName":"按月付息,到期还本","verifyTime":1763769600000,"awardScale":"1",)"
                          R"("content":"借款用途:经营扩张。","borrowVerifyJson":{"idCard":"1","income":1},)"
                          R"("borImage":[{"name":"材料1","url":"/upload/a.png"},{"name":"材料2","url":"/upload/b.png"}],)"
                          R"("userAbleMoney":"50000.00")";
    if (!userFlg.empty()) members += R"(,"userFlg":)" + userFlg;
    if (!state.empty()) members += R"(,"showBorrowStatus":)" + state;
    if (!extra.empty()) members += "," + extra;
    return okJson(members);
}

}  // namespace detailtest
