/*
 * Builds an activity row in code: a cropped picture on top and, under it, a band holding the title
 * on the left and the start date on the right. Two constraint objects carry the picture's and the
 * band's heights. awakeFromNib scales them, and layoutSubviews reads them to place every view.
 * setHotActive keeps the record and fills the picture, the title and the date.
 */
#include "content/KT_HotactiveViewCell.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/RecordText.h"

void KT_HotactiveViewCell::loadFromNib(const std::string&) {
    auto content = contentView();
    backImage = make<ImageView>();
    // Aspect fill together with clipping covers the frame without distortion and cuts off whatever
    // overflows it.
    backImage->setContentMode(ContentMode::ScaleAspectFill);
    backImage->setClipsToBounds(true);
    textBand = make<View>();
    titleLabel = make<Label>();
    timeLabel = make<Label>();
    timeLabel->setTextAlignment(TextAlignment::Right);
    textBand->addSubview(titleLabel);
    textBand->addSubview(timeLabel);
    content->addSubview(backImage);
    content->addSubview(textBand);
    imageHight = make<LayoutConstraint>("imageHight", 128);
    ViewHight = make<LayoutConstraint>("ViewHight", 70);
}

void KT_HotactiveViewCell::awakeFromNib() {
    imageHight->setConstant(AdaptiveClass::cellHeight(128));
    // The band's height is a scaled 40 plus a fixed 30 points.
    ViewHight->setConstant(AdaptiveClass::cellHeight(40) + 30);
    timeLabel->setFont(AdaptiveClass::syFontSize(16));
    titleLabel->setFont(AdaptiveClass::syFontSize(16));
    timeLabel->setTextColor(Color::rgb(102, 102, 102));
    titleLabel->setTextColor(Color::rgb(102, 102, 102));
    setBackgroundColor(Color::rgb(245, 245, 245));
    backImage->setBackgroundColor(Color::rgb(181, 181, 181));  // shown while the picture loads
}

void KT_HotactiveViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!backImage) return;
    const Rect b = contentView()->bounds();
    const double margin = 10;
    // The picture and the band share a 10-point margin on each side, and the band starts right
    // under the picture.
    backImage->setFrame(Rect(margin, margin, b.width() - 2 * margin, imageHight->constant));
    textBand->setFrame(Rect(margin, margin + imageHight->constant, b.width() - 2 * margin, ViewHight->constant));
    const double w = textBand->bounds().width();
    // This centres a 22-point line in the band: a band 70 high gives lineY = (70 - 22) / 2 = 24.
    const double lineY = (ViewHight->constant - 22) / 2;
    // The title takes 60% of the band minus a 10-point inset. On a 300-wide band the title sits at
    // x 10 with width 170, and the date sits at x 180 with width 110.
    titleLabel->setFrame(Rect(10, lineY, w * 0.6 - 10, 22));
    timeLabel->setFrame(Rect(w * 0.6, lineY, w * 0.4 - 10, 22));
}

void KT_HotactiveViewCell::setHotActive(const KT_HotActive& record) {
    hotActive_ = record;
    // The placeholder is the picture named "": none, until the picture arrives.
    backImage->setImageWithURL(format("%@%@", ServiceConfig::pictureBase(), record.imgApp.stringValue()), Image::named(""));
    titleLabel->setText(record.title.stringValue());
    // The start time is turned into text at day precision by RecordText.
    timeLabel->setText(RecordText::date(record.startTime, RecordText::kDay));
}
