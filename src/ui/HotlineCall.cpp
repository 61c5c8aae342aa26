/*
 * Offers a call in two steps, a sheet and then a confirming alert. Each callback holds the page
 * weakly, so nothing more runs once the page is gone.
 */
#include "ui/HotlineCall.h"

#include "uikit/AlertView.h"
#include "uikit/Application.h"

namespace HotlineCall {

void offer(ViewController& page, const std::string& number) {
    std::weak_ptr<ViewController> weak = page.shared_from_this();
    auto sheet = make<ActionSheet>("拨打客服热线?", nullptr, "取消", "呼叫 " + number);
    // The destructive button's index is read once here so that the sheet's handler can compare
    // clicked indexes against it.
    const long call = sheet->destructiveButtonIndex();
    sheet->onClick = [weak, number, call](long index) {
        if (index != call || weak.expired()) return;
        auto alert = make<AlertView>("", number, nullptr, "取消", std::vector<std::string>{"呼叫"});
        alert->onClick = [weak, number](long index) {
            if (index == 0 || weak.expired()) return;  // "取消"
            std::string digits;
            for (char c : number)
                if (c >= '0' && c <= '9') digits += c;
            Application::shared().openURL("tel://" + digits);
        };
        alert->show();
    };
    sheet->showInView(page.view());
}

}  // namespace HotlineCall
