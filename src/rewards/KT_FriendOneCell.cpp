/*
 * Draws the invitation rules row. The two labels are made lazily by their getters, so didMake and
 * setDic may ask for them in either order and always get the same label. setDic gives the content
 * label the measured height of the rules text and then sets the text. cellHeight adds a scaled 55
 * to that same measure, so the table's row height and the label's height come from one
 * computation.
 */
#include "rewards/KT_FriendOneCell.h"

#include "foundation/Text.h"
#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

KT_FriendOneCell::KT_FriendOneCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void KT_FriendOneCell::didMake() {
    TableViewCell::didMake();
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(contentLabel());
}

std::shared_ptr<Label> KT_FriendOneCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = make<Label>(Rect(10, AdaptiveClass::cellHeight(15), Screen::width() - 20, AdaptiveClass::cellHeight(20)));
        titleLabel_->setFont(AdaptiveClass::syFontSize(17));
        titleLabel_->setText("邀请好友奖励细则:");
    }
    return titleLabel_;
}

std::shared_ptr<Label> KT_FriendOneCell::contentLabel() {
    if (!contentLabel_) {
        auto title = titleLabel();
        // The content label is made through titleLabel(), so the title exists first. It sits 10
        // below the title and has the title's width.
        contentLabel_ = make<Label>(Rect(10, bottom(*title) + 10, width(*title), AdaptiveClass::cellHeight(150)));
        contentLabel_->setFont(AdaptiveClass::syFontSize(16));
        contentLabel_->setTextColor(Color::rgb(102, 102, 102));
        contentLabel_->setNumberOfLines(0);
    }
    return contentLabel_;
}

std::string KT_FriendOneCell::rulesText(const Value& dic) {
    // Every "<br>" in the operator's text becomes a line break before the text is measured or
    // shown.
    return text::replaceAll(dic["spreadTextarea"].stringValue(), "<br>", "\n");
}

double KT_FriendOneCell::rulesHeight(const Value& dic) {
    // The text is measured at the screen width less 20, the width of both labels, so the measured
    // height fits the label it is shown in.
    return TextMetrics::size(rulesText(dic), AdaptiveClass::syFontSize(16), Screen::width() - 20).height;
}

void KT_FriendOneCell::setDic(const Value& dic) {
    dic_ = dic;
    auto label = contentLabel();
    // Only the height changes; the label keeps its origin and width.
    label->setFrame(Rect(left(*label), top(*label), width(*label), rulesHeight(dic)));
    label->setText(rulesText(dic));
}

double KT_FriendOneCell::cellHeight(const Value& dic) { return rulesHeight(dic) + AdaptiveClass::cellHeight(55); }
