/*
 * Builds the transaction-password row: a panel 10 in from each side whose field hides what is
 * typed, and under it the save and reset buttons side by side, sharing the panel's width.
 */
#include "invest/AutomaticFourthCell.h"

#include "invest/AutomaticRowLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

using namespace AutomaticRowLook;

void AutomaticFourthCell::didMake() {
    TableViewCell::didMake();
    safeImage = GroupView::initWithFrame(Rect(10, 10, Screen::width() - 20, 41), "input_top.png", "lock.png", "请输入交易密码");
    safeImage->textField->secureTextEntry = true;

    // Each button is half the panel's width less a 10 gap. On a 375-wide screen the panel is 355,
    // so each button is (355 - 10) / 2 = 172.5 and reset starts at 10 + 172.5 + 10 = 192.5.
    saveButton = make<Button>(Rect(left(safeImage), bottom(safeImage) + 20, (width(safeImage) - 10) * 0.5, height(safeImage)),
                              ButtonType::System);
    saveButton->setTitle("保存");
    saveButton->setTitleColor(Color::white());
    saveButton->setBackgroundColor(accent());
    saveButton->layer().cornerRadius = width(saveButton) / 30;

    resetButton = make<Button>(Rect(right(saveButton) + 10, top(saveButton), width(saveButton), height(saveButton)),
                               ButtonType::System);
    resetButton->setTitle("重置");
    resetButton->setTitleColor(accent());
    resetButton->layer().borderWidth = 1;
    resetButton->layer().borderColor = accent();
    // Reset takes its radius from saveButton's width, which equals its own.
    resetButton->layer().cornerRadius = width(saveButton) / 30;

    addSubviews(contentView(), {safeImage, saveButton, resetButton});
    setBackgroundColor(rowBackground());
}
