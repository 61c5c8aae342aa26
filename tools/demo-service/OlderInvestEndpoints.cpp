// What the older investing pages need beyond the live ones.
//
// - The older investment list asks "/tzjl" in its own form ("pager.pageNumber"
//   with an empty "pageSize", so the service's own page size applies). The
//   wallet group's "/tzjl" answers both forms by their field names; nothing is
//   added for it here.
// - The older automatic-bidding page asks "/user" for "safePwdStatus", which the
//   account settings group answers, and saves its whole rule through "/zdtzSave",
//   which keeps every "userAuto." field it is sent.
// - That page sends an upper bound it shows as "不限" (no limit) as an empty value;
//   the service gives such a bound back as null, which the page shows as "不限"
//   again. This wraps the settings answer of the investing group to do that.
#include <string>

#include "DemoState.h"

void registerOlderInvestEndpoints(DemoRouter& router) {
    const DemoReader* live = router.findReader("GET", "/zdtzTo");
    if (!live) return;
    router.get("/zdtzTo", [live = *live](const DemoRequest& req, const DemoState& state) {
        DemoResponse response = live(req, state);
        bool ok = false;
        Value answer = Value::parse(response.body, &ok);
        if (response.status != 200 || !ok || !answer.isObject()) return response;
        for (const char* bound : {"autoTenderRateEnd", "autoTenderRewardEnd", "autoTenderLimitEnd"})
            if (answer[bound].isString() && answer[bound].stringValue().empty()) answer.set(bound, Value::null());
        return DemoResponse::json(answer);
    });
}
