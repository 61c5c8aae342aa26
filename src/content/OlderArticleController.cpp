/*
 * Shows one article as a single row of a plain table. viewDidLoad adds the table, titles the bar,
 * installs the back button and fetches "/article/<ID>". The answer becomes a SuperModel appended
 * to dataArray, the table reloads, and the row fills from that model. tableView() makes the table
 * on first use, so viewDidLoad and the answer's handler work on the same instance.
 */
#include "content/OlderArticleController.h"

#include "content/SuperCell.h"
#include "foundation/Format.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/BackButton.h"
#include "ui/RecordText.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

std::shared_ptr<TableView> OlderArticleController::tableView() {
    if (!tableView_) {
        tableView_ = TablePage::table(*this, view()->bounds(), TableViewStyle::Plain);
        // Separators are turned off because the single row carries the whole article.
        tableView_->separatorStyle = TableViewCellSeparatorStyle::None;
    }
    return tableView_;
}

void OlderArticleController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->addSubview(tableView());
    const std::string title = pageTitle();
    // An empty title leaves the bar's title as it was.
    if (!title.empty()) navigationItem().title = title;
    BackButton::install(*this, weakCall(this, &OlderArticleController::cancelAction), BackButton::Look::Older);
    view()->setBackgroundColor(Color::white(238.0 / 255));
    loadData();
}

void OlderArticleController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void OlderArticleController::loadData() {
    // ID.describe() turns the stored value into text before it is encoded as one path segment.
    article_.start(this, {.url = format("%@/article/%@", ServiceConfig::serviceBase(), Url::encodePathSegment(ID.describe())),
                          .overlay = "数据加载中,请稍后",
                          .readsEnvelope = false,
                          .received =
                              [this](const Value& answer) {
                                  // An answer that is not an object adds no row, but the table
                                  // still reloads.
                                  if (answer.isObject()) {
                                      SuperModel model;
                                      // A null field is stored as an empty Value, so the model
                                      // holds only the fields the service actually sent.
                                      model.NameTitle = answer["title"].isNil() ? Value() : answer["title"];
                                      model.createDate = answer["createDate"].isNil() ? Value() : answer["createDate"];
                                      model.content = answer["content"].isNil() ? Value() : answer["content"];
                                      // Each answer appends one row; dataArray is not cleared
                                      // before it.
                                      dataArray.push_back(model);
                                  }
                                  tableView()->reloadData();
                              }});
}

std::shared_ptr<TableViewCell> OlderArticleController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    // The reuse identifier is "cell", and a new SuperCell is made when none can be dequeued.
    auto cell = std::dynamic_pointer_cast<SuperCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<SuperCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // A row beyond dataArray is returned as it was dequeued, without being filled.
    if ((size_t)indexPath.row < dataArray.size()) cell->setSuperModel(dataArray[(size_t)indexPath.row]);
    return cell;
}

// The one row fills the screen less 64 points: a 667-high screen gives 603.
double OlderArticleController::heightForRowAtIndexPath(TableView&, IndexPath) { return Screen::height() - 64; }

std::shared_ptr<View> OlderArticleController::viewForFooterInSection(TableView&, long) {
    // A 75-point white footer closes the article at the bottom.
    auto footer = make<View>(Rect(0, 0, Screen::width(), 75));
    footer->setBackgroundColor(Color::white());
    return footer;
}

std::string OlderArticleController::handleStringWithString(const std::string& text) {
    // RecordText strips the markup tags and leaves the plain text.
    return RecordText::withoutTags(text);
}
