/*
 * Builds the purse's income row: loadFromNib makes the two captions and the income label,
 * awakeFromNib colours and sizes them, and layoutSubviews places them. awakeFromNib dereferences
 * the labels, so loadFromNib must run first; layoutSubviews instead places nothing while they are
 * absent. Caption widths come from widthOf, which keeps one measurement per caption.
 */
#include "wallet/KT_MyfirstCell.h"

#include "ui/AdaptiveClass.h"

void KT_MyfirstCell::loadFromNib(const std::string&) {
    auto content = contentView();
    one = make<Label>();
    one->setText("累计收益");
    two = make<Label>();
    two->setText("(元)");
    moneyLabel = make<Label>();
    moneyLabel->setTextColor(Color::white());
    moneyLabel->setTextAlignment(TextAlignment::Right);
    for (auto& label : {one, two, moneyLabel}) content->addSubview(label);
}

void KT_MyfirstCell::awakeFromNib() {
    setBackgroundColor(Color::rgb(255, 146, 38));
    contentView()->setBackgroundColor(Color::rgb(255, 146, 38));
    for (auto& label : {one, two}) {
        label->setFont(AdaptiveClass::syFontSize(16));
        label->setTextColor(Color::rgb(255, 229, 203));
    }
    moneyLabel->setFont(AdaptiveClass::blodFontSize(20));
}

void KT_MyfirstCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!one) return;
    const Rect b = contentView()->bounds();
    const double h = AdaptiveClass::cellHeight(20);
    // The second caption starts where the first one's text ends; the +2 keeps a small gap past the
    // measured width.
    const double oneWidth = widthOf(*one, oneWidth_) + 2;
    one->setFrame(Rect(15, (b.height() - h) / 2, oneWidth, h));
    two->setFrame(Rect(15 + oneWidth, (b.height() - h) / 2, widthOf(*two, twoWidth_) + 2, h));
    moneyLabel->setFrame(Rect(b.width() / 2, (b.height() - AdaptiveClass::cellHeight(24)) / 2, b.width() / 2 - 15,
                              AdaptiveClass::cellHeight(24)));
}

double KT_MyfirstCell::widthOf(const Label& caption, Measured& measured) {
    // A negative width means never measured. The first layout measures "累计收益", and later layouts
    // reuse that width until the text or font changes.
    if (measured.width < 0 || measured.text != caption.text() || !(measured.font == caption.font())) {
        measured.text = caption.text();
        measured.font = caption.font();
        measured.width = TextMetrics::width(measured.text, measured.font);
    }
    return measured.width;
}
