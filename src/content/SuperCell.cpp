/*
 * Makes the one article row: each view is built on first use, placed from the frame of the view
 * before it, so the title, the date and the web view stack downward. didMake adds them in that
 * order. setSuperModel keeps the record and fills the title, the day-formatted date and the HTML
 * body. cellHeight guesses a row's height by measuring the body as plain text.
 */
#include "content/SuperCell.h"

#include "ui/RecordText.h"
#include "uikit/Screen.h"

void SuperCell::didMake() {
    TableViewCell::didMake();
    // Each view is placed under the one made before it, so the order matters.
    addSubview(titleLabel());
    addSubview(timeLabel());
    addSubview(webView());
}

std::shared_ptr<Label> SuperCell::titleLabel() {
    if (!titleLabel_) {
        // Inset by 35 on each side, with the width floored at 0. On a 375-wide screen the title is
        // 305 wide and ends at y 60.
        titleLabel_ = make<Label>(Rect(35, 10, std::max(0.0, Screen::width() - 70), 50));
        titleLabel_->setFont(Font::system(17));
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextAlignment(TextAlignment::Center);
    }
    return titleLabel_;
}

std::shared_ptr<Label> SuperCell::timeLabel() {
    if (!timeLabel_) {
        // Starts at the title's foot, y 60, so the date spans y 60 to 90.
        timeLabel_ = make<Label>(Rect(0, titleLabel()->frame().maxY(), Screen::width(), 30));
        timeLabel_->setTextAlignment(TextAlignment::Center);
        timeLabel_->setFont(Font::system(15));
        timeLabel_->setTextColor(Color::white(132.0 / 255));
    }
    return timeLabel_;
}

std::shared_ptr<Label> SuperCell::contentLabel() {
    if (!contentLabel_) {
        // Starts 10 below the date (y 100). It is built only when asked for, and nothing here
        // asks.
        contentLabel_ = make<Label>(Rect(20, timeLabel()->frame().maxY() + 10, std::max(0.0, Screen::width() - 40), 20));
        contentLabel_->setFont(Font::system(15));
        contentLabel_->setNumberOfLines(0);
    }
    return contentLabel_;
}

std::shared_ptr<WebView> SuperCell::webView() {
    // Starts at y 100, like contentLabel, and runs to 60 above the screen's foot. On a 667-tall
    // screen it is 507 tall.
    if (!webView_)
        webView_ = make<WebView>(Rect(0, timeLabel()->frame().maxY() + 10, Screen::width(), std::max(0.0, Screen::height() - 160)));
    return webView_;
}

void SuperCell::setSuperModel(const SuperModel& model) {
    superModel_ = model;
    webView()->loadHTMLString(model.content.stringValue(), "");
    titleLabel()->setText(model.NameTitle.stringValue());
    timeLabel()->setText(RecordText::date(model.createDate, RecordText::kDay));
}

double SuperCell::cellHeight(const SuperModel& model) {
    const Size size = TextMetrics::size(model.content.stringValue(), Font::system(15), std::max(0.0, Screen::width() - 40));
    // Example: a body measuring 300 tall gives a row of 400.
    return size.height + 100;
}
