#pragma once
// The registration agreement "蓝岸驿站注册协议", an older page nothing opens:
// the bundled file agreement_content.html in a web view under the navigation
// bar. Without the file the page stays empty. A visitor's page: it stays when a
// session ends.
#include <memory>

#include "ui/Session.h"
#include "uikit/ViewController.h"
#include "uikit/WebView.h"

class ZhucexieyiViewController : public ViewController, public Session::OpenToVisitors {
public:
    void viewDidLoad() override;
    void loadWebView();
    void cancelAction();

    std::shared_ptr<WebView> webView() const { return webView_; }

private:
    std::shared_ptr<WebView> webView_;
};
