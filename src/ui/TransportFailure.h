#pragma once
// The transport-failure alert: a request that never reached the service (no
// connection to be had) is told "提示" / "获取数据失败,请检查您的网络" / "确定",
// the text the wallet pages already used. Loads, lists and submissions tell it
// themselves; a page tells it here where it waits on something else (a
// control whose load failed, told when tapped).
namespace transport {
void tellFailure();
// Whether the alert is up already (several loads that fail together tell it once).
bool failureShowing();
}  // namespace transport
