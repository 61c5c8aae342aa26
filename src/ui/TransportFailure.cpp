#include "ui/TransportFailure.h"

#include "uikit/AlertView.h"

namespace transport {
void tellFailure() { AlertView::show("提示", "获取数据失败,请检查您的网络", nullptr, "确定"); }
}  // namespace transport
