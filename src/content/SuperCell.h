#pragma once
// SuperCell: the one row of the older article pages: the title (centred, any
// number of lines), the date ("yyyy-MM-dd") and the HTML body in a web view
// under them, without a base address (the service's scripts never run).
//
// The views are made on first use, each placed under the one before it; the
// initialiser adds the title, the date and the web view. contentLabel is made
// only when asked for and never added.
#include <memory>

#include "content/SuperModel.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "uikit/WebView.h"

class SuperCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<Label> timeLabel();
    std::shared_ptr<Label> contentLabel();
    std::shared_ptr<WebView> webView();

    void setSuperModel(const SuperModel& model);
    const SuperModel& superModel() const { return superModel_; }

    // The height of the record's body laid out as text (system 15, the screen's
    // width less 40), plus 100.
    static double cellHeight(const SuperModel& model);

    std::string className() const override { return "SuperCell"; }

private:
    SuperModel superModel_;
    std::shared_ptr<Label> titleLabel_, timeLabel_, contentLabel_;
    std::shared_ptr<WebView> webView_;
};
