#pragma once
// Helpers of the payment tests: the service's answers for the top-up page, the
// gateway form, and a navigation stack with a root page under the page tested.
#include <memory>
#include <string>

#include "TestHost.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

namespace paytest {

// GET /rechargeTo with a bound card; `extra` replaces or adds members.
inline std::string rechargeTo(const std::string& ableMoney = "\"500.00\"", const std::string& extra = "") {
    return R"({"rcd":"R0001","rmg":"成功","status":1,"ableMoney":)" + ableMoney +
           R"(,"realName":"王小明","cardId":"110101199001011234","cardNo":"6217000010001234567",)"
           R"("bankName":"中国建设银行","registerTime":1735660800000)" +
           (extra.empty() ? "" : "," + extra) + "}";
}

inline std::string cashTo(const std::string& extra = "") {
    return R"({"rcd":"R0001","rmg":"成功","cashChargeTimes":3,"feeFixed":"2.00","userCashChargeTimes":1,)"
           R"("cardNo":"621700*********4567","bankName":"中国建设银行")" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// The ten fields of a gateway form, as the service issues them.
inline std::string reqData() {
    return R"({"version":"4.0.0.0","input_charset":"1","language":"1","terminal_id":"T10086","txn_type":"03",)"
           R"("txn_sub_type":"09","member_id":"M100000178","data_type":"json",)"
           R"("data_content":"{\"trans_id\":\"CZ1\",\"txn_amt\":\"10000\"}","back_url":"https://pay.example/notify"})";
}

// An order answer ("/rechargeSave", "/bankSignSave") pointing at the fake service's gateway route.
inline std::string orderAnswer(TestHost& host, const std::string& path = "/gateway/pay") {
    return R"({"rcd":"R0001","rmg":"成功","reqData":)" + reqData() + R"(,"postUrl":")" + host.service().baseUrl() + path + "\"}";
}

// A stack of a plain root page and `page` on top, shown in the window.
inline std::shared_ptr<NavigationController> stackWith(TestHost& host, const std::shared_ptr<ViewController>& page,
                                                       std::shared_ptr<ViewController> root = nullptr) {
    auto nav = make<NavigationController>();
    nav->setViewControllers({root ? root : make<ViewController>()}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    host.settle();
    return nav;
}

}  // namespace paytest
