#pragma once
// HotlineCall: the customer-service call a page offers, one flow for every
// page: a sheet "拨打客服热线?" with "呼叫 <number>" and "取消"; its call button
// shows an alert of the number with "取消" and "呼叫", and "呼叫" opens "tel://"
// with the number's digits. The number is the app's setting as written (with
// its dashes), named by the page. Like a page's own delegate, the flow holds the
// page weakly: a page that is gone offers nothing more.
//
//   HotlineCall::offer(*this, AppConfig::hotline());
#include <string>

#include "uikit/ViewController.h"

namespace HotlineCall {
void offer(ViewController& page, const std::string& number);
}  // namespace HotlineCall
