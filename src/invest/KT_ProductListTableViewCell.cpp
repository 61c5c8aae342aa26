#include "invest/KT_ProductListTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "invest/ProjectCardLook.h"
#include "ui/AdaptiveClass.h"
#include "uikit/TableView.h"

using namespace ProjectCardLook;

namespace {
// "%@" of a value the row shows beside a unit: a missing value shows nothing
// rather than "(null)".
std::string withUnit(const Value& v, std::string_view unit) {
    std::string text = v.isString() ? v.rawString() : v.isNil() ? std::string() : v.describe();
    text += unit;
    return text;
}

// Whether two values of a field show alike: the same text, or the same number of
// the same kind. A real only where `byValue` (the field shows a rounded number of
// it), as the text of a real that kept its digits may differ from another's of the
// same value; containers never.
bool sameShown(const Value& a, const Value& b, bool byValue = false) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::Absent:
        case Value::Type::Null: return true;
        case Value::Type::Bool:
        case Value::Type::Integer: return a.rawInteger() == b.rawInteger() && a.rawBool() == b.rawBool();
        case Value::Type::String: return a.rawString() == b.rawString();
        case Value::Type::Real: return byValue && a.rawReal() == b.rawReal();
        default: return false;
    }
}
}  // namespace

double KT_ProductListTableViewCell::getProductCellHeight() { return AdaptiveClass::cellHeight(106) + 20; }

std::string KT_ProductListTableViewCell::percentText(double schedule) {
    if (std::isnan(schedule)) schedule = 0;
    // Below 100 the label never rounds up to "100%": that reads as sold out.
    if (!isFull(schedule)) schedule = std::min(schedule, 99.0);
    std::string text = formatFixed(schedule, 0);
    text += '%';
    return text;
}

void KT_ProductListTableViewCell::loadFromNib(const std::string&) {
    auto content = contentView();
    setBackgroundColor(Color::rgb(245, 245, 245));
    content->setBackgroundColor(Color::white());

    name = make<Button>(ButtonType::Custom);
    name->contentHorizontalAlignment = 1;  // left
    // The name is the row's title: a tap on it selects the row, as a tap anywhere else on it does.
    std::weak_ptr<View> weak = weak_from_this();
    name->addTarget(this, "selectRow:", [weak](Control&) {
        auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
        if (!self) return;
        if (auto table = self->tableView())
            if (auto ip = table->indexPathForCell(*self)) table->tapRow(*ip);
    });
    fireImageView = make<ImageView>(Image::named("fire.png"));
    scheduleLabel = label();
    nianHuaShouYiFixLabel = label("年化收益率");
    baiFenHaoFixLabel = label("%");
    jiaImage = make<ImageView>(Rect());
    qxLabel = label();
    qxFixLabel = label("投资期限");
    yuanLabel = label();
    qiTouFixLabel = label("起投金额");
    anQiFuXiFixLabel = label("按期付息");
    lineImageView = make<ImageView>(Rect());
    circleView = make<View>(Rect());
    circleView->setUserInteractionEnabled(false);
    for (auto v : std::initializer_list<std::shared_ptr<View>>{name, fireImageView, scheduleLabel, nianHuaShouYiFixLabel,
                                                                baiFenHaoFixLabel, jiaImage, qxLabel, qxFixLabel, yuanLabel,
                                                                qiTouFixLabel, anQiFuXiFixLabel, lineImageView, circleView})
        content->addSubview(v);

    imageViewWidthCon = std::make_shared<LayoutConstraint>("imageViewWidthCon", 66);
    imageViewHeightCon = std::make_shared<LayoutConstraint>("imageViewHeightCon", 66);
    imageViewLeftMarginCon = std::make_shared<LayoutConstraint>("imageViewLeftMarginCon", 16);
    imageViewTopMarginCon = std::make_shared<LayoutConstraint>("imageViewTopMarginCon", 16);
    fireWidthCon = std::make_shared<LayoutConstraint>("fireWidthCon", 40);
    fireHeightCon = std::make_shared<LayoutConstraint>("fireHeightCon", 40);
    aNameBtnTopCon = std::make_shared<LayoutConstraint>("aNameBtnTopCon", 16);
    space = std::make_shared<LayoutConstraint>("space", 8);
    jiaimageHight = std::make_shared<LayoutConstraint>("jiaimageHight", 17);
    jiaImageWidth = std::make_shared<LayoutConstraint>("jiaImageWidth", 50);
}

void KT_ProductListTableViewCell::awakeFromNib() {
    using A = AdaptiveClass;
    aNameBtnTopCon->setConstant(A::cellWidth(16));
    imageViewWidthCon->setConstant(A::cellWidth(66));
    imageViewHeightCon->setConstant(A::cellHeight(66));
    imageViewLeftMarginCon->setConstant(A::cellHeight(16));
    imageViewTopMarginCon->setConstant(A::cellHeight(16));
    fireWidthCon->setConstant(A::cellWidth(40));
    fireHeightCon->setConstant(A::cellHeight(40));
    space->setConstant(A::cellWidth(8));
    jiaimageHight->setConstant(A::cellWidth(17));
    jiaImageWidth->setConstant(A::cellWidth(50));

    jiaImage->setImage(Image::named("touzizhongxin.png"));
    plusLabel_ = make<Label>(Rect(A::cellWidth(6), 0, A::cellWidth(9), A::cellWidth(17)));
    plusLabel_->setText("+");
    jiashouyiLabel = make<Label>(Rect(plusLabel_->frame().maxX(), 0, A::cellWidth(35), A::cellWidth(17)));
    for (auto& l : {plusLabel_, jiashouyiLabel}) {
        l->setTextColor(Color::white());
        l->setFont(font(11));
        jiaImage->addSubview(l);
    }

    // Fonts and colours that no record changes: set once, here.
    name->titleLabel()->setFont(font(17));
    name->setTitleColor(kDark);
    nianHuaShouYiFixLabel->setTextColor(kGrey);
    nianHuaShouYiFixLabel->setFont(font(16));
    scheduleLabel->setTextColor(kOrange);
    scheduleLabel->setFont(font(16));
    baiFenHaoFixLabel->setTextColor(kOrange);
    baiFenHaoFixLabel->setFont(font(16));
    for (auto& l : {qxLabel, qxFixLabel, yuanLabel, qiTouFixLabel, anQiFuXiFixLabel}) {
        l->setFont(font(16));
        l->setTextColor(kMiddle);
    }
    lineImageView->setBackgroundColor(kGrey);

    closeLabel = make<Label>(Rect(0, A::cellHeight(18), A::cellWidth(66), A::cellHeight(30)));
    closeLabel->setFont(font(16, true));
    closeLabel->setTextAlignment(TextAlignment::Center);
    closedIndicator = make<ProgressRing>(Rect(0, 0, A::cellHeight(66), A::cellHeight(66)), ProgressRing::Style::Closed);
    closedIndicator->setBackgroundColor(Color::clear());
    closedIndicator->trackColor = kGrey;
    closedIndicator->radiusPercent = 0.5;
    closedIndicator->loadIndicator();
    circleView->addSubview(closedIndicator);
    closedIndicator->addSubview(closeLabel);
    layoutSubviews();
}

void KT_ProductListTableViewCell::setInvestCenter(InvestCenter taken) {
    // The record the row showed until now: what it shows alike stays as it is. It is
    // let go of at the end (it may hold the last of its answer).
    const InvestCenter previous = std::exchange(investCenter_, std::move(taken));
    const InvestCenter& record = investCenter_;
    const bool all = !filled_;
    filled_ = true;
    auto changed = [&](InvestCenter::Field f, bool byValue = false) {
        return all || !sameShown(previous.field(f), record.field(f), byValue);
    };

    // Only what the record decides: the texts, what shows, and the ring's colour.
    if (changed(InvestCenter::kType)) {
        const Value& type = record.type();
        fireImageView->setHidden(!(type.isString() ? type.rawString() == "16" : type.stringValue() == "16"));
        // The name starts past the fire, which sits in the card's corner.
        name->contentEdgeInsets.left =
            fireImageView->hidden() ? 0 : std::max(0.0, fireWidthCon->constant - imageViewLeftMarginCon->constant + AdaptiveClass::cellWidth(4));
    }
    if (changed(InvestCenter::kName)) {
        const Value& title = record.name();
        if (title.isString()) name->setTitle(title.rawString());
        else name->setTitle(title.stringValue());
    }
    if (changed(InvestCenter::kBaseApr, true)) scheduleLabel->setText(formatFixed(record.baseApr().floatValue(), 2));

    if (changed(InvestCenter::kAwardApr, true)) {
        // Any extra rate above nothing is worth showing, 0.5 % too.
        const float award = record.awardApr().floatValue();
        std::string text = formatFixed(award, 2);
        text += '%';
        jiashouyiLabel->setText(text);
        jiaImage->setHidden(!(award > 0));
        fitBadge();
    }

    if (changed(InvestCenter::kTimeLimit)) qxLabel->setText(withUnit(record.timeLimit(), "天"));
    if (changed(InvestCenter::kLowestAccount)) yuanLabel->setText(withUnit(record.lowestAccount(), "元"));

    // The ring shows the same progress when the schedule is the same: its update,
    // queued by the fill that set it, is not queued again.
    if (!changed(InvestCenter::kSchedule, true)) return;
    const float schedule = record.schedule().floatValue();
    const bool full = isFull(schedule);
    closeLabel->setText(percentText(schedule));
    closeLabel->setTextColor(full ? kGrey : kOrange);
    closedIndicator->arcColor = full ? kGrey : kOrange;

    // The phone draws the arc on the next pass of the main loop; a later fill of
    // this row queues its own update after this one, so the last record wins.
    std::weak_ptr<ProgressRing> ring = closedIndicator;
    RunLoop::main().post([ring, schedule] {
        if (auto r = ring.lock()) r->update(100, schedule);
    });
}

void KT_ProductListTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!name) return;
    double w = bounds().width();
    double cardHeight = AdaptiveClass::cellHeight(106);
    contentView()->setFrame(Rect(0, 0, w, cardHeight));
    if (!placedAt_.changed({w, cardHeight, static_cast<double>(LayoutConstraint::changes())})) return;
    double top = aNameBtnTopCon->constant;
    double left = imageViewLeftMarginCon->constant;

    // The parts' frames follow the width and the constraints only: placed again
    // when one of them changed since they were last placed.
    if (!placedFor_.changed({w, top, left, cardHeight, imageViewWidthCon->constant, imageViewHeightCon->constant,
                             imageViewTopMarginCon->constant, fireWidthCon->constant, fireHeightCon->constant,
                             space->constant, jiaimageHight->constant, jiaImageWidth->constant}))
        return;

    fireImageView->setFrame(Rect(0, 0, fireWidthCon->constant, fireHeightCon->constant));
    name->setFrame(Rect(left, top - 8, w * 0.62, 20));
    // The lines below the name scale as the card and the faces do, so that the
    // third line ends inside the card at every width.
    using A = AdaptiveClass;
    lineImageView->setFrame(Rect(left, top + A::cellHeight(18), w - 2 * left - imageViewWidthCon->constant - space->constant, 0.5));

    double rowY = top + A::cellHeight(18) + space->constant;
    double col = (w - 2 * left - imageViewWidthCon->constant) / 3;
    scheduleLabel->setFrame(Rect(left, rowY, col * 0.55, A::cellHeight(22)));
    baiFenHaoFixLabel->setFrame(Rect(scheduleLabel->frame().maxX(), rowY, 14, A::cellHeight(22)));
    jiaImage->setFrame(Rect(left, rowY + A::cellHeight(46), jiaImageWidth->constant, jiaimageHight->constant));
    fitBadge();
    nianHuaShouYiFixLabel->setFrame(Rect(left, rowY + A::cellHeight(24), col, A::cellHeight(18)));
    // The term is a few characters; the minimum amount takes what it leaves, so
    // that eight figures and the unit show whole beside the ring.
    const double termCol = col * 0.8, amountCol = col * 1.2;
    qxLabel->setFrame(Rect(left + col, rowY, termCol, A::cellHeight(22)));
    qxFixLabel->setFrame(Rect(left + col, rowY + A::cellHeight(24), termCol, A::cellHeight(18)));
    yuanLabel->setFrame(Rect(left + col + termCol, rowY, amountCol, A::cellHeight(22)));
    qiTouFixLabel->setFrame(Rect(left + col + termCol, rowY + A::cellHeight(24), amountCol, A::cellHeight(18)));
    anQiFuXiFixLabel->setFrame(Rect(left + col, rowY + A::cellHeight(46), col, A::cellHeight(18)));
    circleView->setFrame(Rect(w - left - imageViewWidthCon->constant, imageViewTopMarginCon->constant,
                              imageViewWidthCon->constant, imageViewHeightCon->constant));
}

void KT_ProductListTableViewCell::fitBadge() {
    if (!jiashouyiLabel || !plusLabel_) return;
    // The extra rate shows whole: its label as wide as its text, the badge as wide as both.
    Rect l = jiashouyiLabel->frame();
    jiashouyiLabel->setFrame(Rect(l.x(), l.y(), std::max(AdaptiveClass::cellWidth(35), jiashouyiLabel->sizeThatFits(Size{}).width), l.height()));
    Rect b = jiaImage->frame();
    const double needed = jiashouyiLabel->frame().maxX() + plusLabel_->frame().x();
    jiaImage->setFrame(Rect(b.x(), b.y(), std::max(jiaImageWidth->constant, needed), b.height()));
}
