/*
 * Shows the bundled agreement HTML in a web view the size of the page, with a back button that
 * pops the page.
 */
#include "account/ZhucexieyiViewController.h"

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "ui/BackButton.h"
#include "ui/PageLook.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"

void ZhucexieyiViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(PageLook::olderBackground());
    // These are set on the navigation controller's bar, not on this page's own item.
    if (auto nav = navigationController()) {
        nav->navigationBar()->titleFont = Font::system(17);
        nav->navigationBar()->titleColor = Color::white();
    }
    setTitle("蓝岸驿站注册协议");
    BackButton::install(*this, weakCall(this, &ZhucexieyiViewController::cancelAction), BackButton::Look::Older);
    loadWebView();
}

void ZhucexieyiViewController::loadWebView() {
    // The web view starts at the view's bounds, and its flexible width and height keep it filling
    // the view as those change.
    webView_ = make<WebView>(view()->bounds());
    webView_->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    view()->addSubview(webView_);
    // The path is optional; only a found file is loaded.
    auto path = Bundle::pathForResource("agreement_content", "html");
    if (!path) {
        // A missing agreement leaves the page empty rather than loading nothing.
        Log::line("agreement_content.html is missing from the bundle");
        return;
    }
    webView_->loadRequest(Bundle::fileURLWithPath(*path));
}

void ZhucexieyiViewController::cancelAction() {
    // Without a navigation controller the back button does nothing.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
