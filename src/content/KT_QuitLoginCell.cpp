/*
 * Builds the logout row in code: a single system button titled "退出登录" at a fixed frame, with its
 * font scaled once the cell awakes.
 */
#include "content/KT_QuitLoginCell.h"

#include "ui/AdaptiveClass.h"

void KT_QuitLoginCell::loadFromNib(const std::string&) {
    QuitLogin = make<Button>(Rect(10, 10, 300, 44), ButtonType::System);
    QuitLogin->setTitle("退出登录");
    contentView()->addSubview(QuitLogin);
}

void KT_QuitLoginCell::awakeFromNib() { QuitLogin->titleLabel()->setFont(AdaptiveClass::syFontSize(16)); }
