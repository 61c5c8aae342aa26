#pragma once
// KT_FriendOneCell: the rules row of the invitation page, built in code (plain
// style, reuse identifier "Cell"): the caption "邀请好友奖励细则:" and the
// operator's rules text, the answer's "spreadTextarea" with every "<br>" as a
// line break, as tall as the text needs at the screen width less 20. A missing
// or non-text rules value is an empty text; the row is then scaled 55 high.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_FriendOneCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";

    KT_FriendOneCell(TableViewCellStyle style, std::string reuseIdentifier);
    void didMake() override;

    void setDic(const Value& dic);
    const Value& dic() const { return dic_; }
    // The row's height for this answer.
    static double cellHeight(const Value& dic);
    // The rules text shown, and its measured height.
    static std::string rulesText(const Value& dic);
    static double rulesHeight(const Value& dic);

    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<Label> contentLabel();

    std::string className() const override { return "KT_FriendOneCell"; }

private:
    Value dic_ = Value::object();
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> contentLabel_;
};
