/*
 * Loads one article or activity by id and shows it as a one-row grouped table. The row holds the
 * single web view with the HTML body, framed by a fixed header and footer. When the web view
 * finishes, its scripts cap the picture widths and read the body's height. That height becomes the
 * web view's frame and so the row height, and the table reloads.
 */
#include "content/GeneralViewController.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/BackButton.h"
#include "ui/RecordText.h"
#include "ui/TablePage.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

std::shared_ptr<TableView> GeneralViewController::tableView() {
    if (!tableView_) {
        Rect bounds = view()->bounds();
        if (!tableView_) {
            tableView_ = TablePage::table(*this, bounds, TableViewStyle::Grouped);
            tableView_->separatorStyle = TableViewCellSeparatorStyle::None;
            tableView_->setBackgroundColor(Color::white());
        }
    }
    return tableView_;
}

void GeneralViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->addSubview(tableView());
    BackButton::install(*this, weakCall(this, &GeneralViewController::cancelAction));
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    loadData();
}

void GeneralViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool GeneralViewController::readsActivity() {
    // The opener sets either the page's title or its navigation item's; the first
    // carries over to the second, so the navigation item's title decides.
    return navigationItem().title == kActivityTitle;
}

void GeneralViewController::loadData() {
    if (ID.empty()) {
        // Nothing to ask for: "/article/" alone names no item.
        Log::line("GeneralViewController: no id to load");
        return;
    }
    // The title is read once before the request, so the answer is unpacked for the same endpoint
    // it was asked from.
    const bool activity = readsActivity();
    // Example: id "450" with the title "联系我们" asks "<base>/article/450" and shows the whole
    // answer. With the title "活动中心" it asks "<base>/activity/450" and shows answer["activity"].
    item_.start(this, {.url = format(activity ? "%@/activity/%@" : "%@/article/%@", ServiceConfig::serviceBase(),
                                     Url::encodePathSegment(ID)),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       .received = [this, activity](const Value& answer) { showItem(activity ? answer["activity"] : answer); }});
}

void GeneralViewController::showItem(const Value& item) {
    contentString = item["content"].stringValue();
    titleString = item["title"].stringValue();
    const Value& date = item["createDate"];
    createTime = RecordText::date(date, RecordText::kDay);
    // No base address: the body's relative links and pictures do not resolve.
    ensureWebView()->loadHTMLString(contentString, "");
    // Reloading redraws the header with the new title and date. The row keeps its old height until
    // the web view reports its content height.
    tableView()->reloadData();
}

std::shared_ptr<WebView> GeneralViewController::ensureWebView() {
    if (!webView) {
        webView = make<WebView>(view()->bounds());
        webView->setDelegate(selfAs<WebViewDelegate>());
        webView->scrollEnabled = false;
    }
    return webView;
}

std::shared_ptr<TableViewCell> GeneralViewController::cellForRowAtIndexPath(TableView& table, IndexPath) {
    static const std::string kIdentifier = "cell";
    // Only a newly made cell adds the web view, and only when it is not already in a view, so the
    // one web view is never taken from a cell.
    if (auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier)) return cell;
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, kIdentifier);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    auto web = ensureWebView();
    if (!web->superview()) cell->contentView()->addSubview(web);
    return cell;
}

std::shared_ptr<View> GeneralViewController::viewForHeaderInSection(TableView&, long) {
    // Example: on a 375-wide screen the title label spans x 30 to 345 and y 10 to 60. The date
    // label sits below it from y 60, 20 high, across the full width.
    auto header = make<View>(Rect(0, 0, Screen::width(), 80));
    header->setBackgroundColor(Color::white());
    auto titleLabel = make<Label>(Rect(30, 10, width(*header) - 60, 50));
    titleLabel->setBackgroundColor(Color::white());
    titleLabel->setNumberOfLines(0);
    if (!titleString.empty()) {
        titleLabel->setText(titleString);
        titleLabel->setTextAlignment(TextAlignment::Center);
    }
    auto dateLabel = make<Label>(Rect(0, bottom(*titleLabel), width(*header), 20));
    dateLabel->setTextColor(Color::rgb(132, 132, 132));
    dateLabel->setBackgroundColor(Color::white());
    dateLabel->setFont(Font::system(15));
    if (!createTime.empty()) {
        dateLabel->setText(createTime);
        dateLabel->setTextAlignment(TextAlignment::Center);
    }
    addSubviews(*header, {titleLabel, dateLabel});
    return header;
}

double GeneralViewController::heightForFooterInSection(TableView& table, long) {
    // Besides returning the fixed 75, this paints any table footer view white.
    if (auto footer = table.tableFooterView()) footer->setBackgroundColor(Color::white());
    return 75;
}

double GeneralViewController::heightForRowAtIndexPath(TableView&, IndexPath) {
    // Zero until the web view exists; afterwards, the height webViewDidFinishLoad last gave its
    // frame.
    return webView ? webView->frame().height() : 0;
}

std::string GeneralViewController::textSizeAdjustScript() {
    return "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '100%'";
}

std::string GeneralViewController::resizeImagesScript(double maxWidth) {
    // The injected script only defines ResizeImages: it sets each image wider than maxWidth to
    // exactly maxWidth and leaves narrower ones as they are. Nothing is resized until the function
    // is called.
    return format(
        "var script = document.createElement('script');"
        "script.type = 'text/javascript';"
        "script.text = \"function ResizeImages() { "
        "var myimg,oldwidth;"
        "var maxwidth = %f;"
        "for(i=0;i <document.images.length;i++){"
        "myimg = document.images[i];"
        "if(myimg.width > maxwidth){"
        "oldwidth = myimg.width;"
        "myimg.width = maxwidth;"
        "}"
        "}"
        "}\";"
        "document.getElementsByTagName('head')[0].appendChild(script);",
        maxWidth);
}

void GeneralViewController::webViewDidFinishLoad(WebView& web) {
    // Runs again on every report: the scripts only ever cap and measure.
    web.stringByEvaluatingJavaScriptFromString(textSizeAdjustScript());
    // Example: a 375-wide screen caps pictures at 350. The function must be defined here before
    // the call on the next line can run.
    web.stringByEvaluatingJavaScriptFromString(resizeImagesScript(Screen::width() - 25));
    web.stringByEvaluatingJavaScriptFromString("ResizeImages();");
    // The answer comes back as a string; leadingInteger takes its leading integer as the content's
    // height.
    double height = (double)leadingInteger(web.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight;"));
    Rect frame = web.frame();
    // Width becomes the screen's and height the content's, so heightForRowAtIndexPath returns it
    // and the reload resizes the row.
    web.setFrame(Rect(frame.x(), frame.y(), Screen::width(), height));
    tableView()->reloadData();
}
