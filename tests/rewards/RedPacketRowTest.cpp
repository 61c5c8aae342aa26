// The red packet record and its row: how loose values are read and drawn.
#include <gtest/gtest.h>

#include <ctime>

#include "TestDates.h"
#include "foundation/Value.h"
#include "rewards/KT_Hongbao.h"
#include "rewards/KT_HongbaoViewCell.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"

namespace {

// Parses literal JSON into a Value, so each record is built from the same kind of text a service
// answer carries.
Value json(const std::string& text) { return Value::parse(text); }

// Loads the cell from its nib, so its labels, images and constraints are connected as they are in
// the app.
std::shared_ptr<KT_HongbaoViewCell> row() { return Nib::load<KT_HongbaoViewCell>("KT_HongbaoViewCell"); }

}  // namespace

TEST(RedPacketRecord, KeepsWhatTheServiceSentUnderItsKeys) {
    // The record mixes strings and numbers for the same kind of field ("status":"1" but
    // "limitEnd":360, "isPc":1 but "isApp":"1"), so the checks below show each value is kept as
    // sent and converted only when read.
    auto full = KT_Hongbao::initWithDictionary(json(
        R"({"endTime":1769817600000,"hbNo":"HB1","money":8,"status":"1","sourceString":"注册红包","isPc":1,"isApp":"1",)"
        R"("limitStart":"30","limitEnd":360,"id":99,"userId":"u1"})"));
    EXPECT_EQ(full.money, Value(8));  // a number stays a number
    EXPECT_EQ(full.money.describe(), "8");
    // "status" arrived as the string "1"; integerValue reads it as the number 1.
    EXPECT_EQ(full.status.integerValue(), 1);
    EXPECT_EQ(full.isApp.integerValue(), 1);
    EXPECT_EQ(full.limitStart.integerValue(), 30);
    EXPECT_EQ(full.hbNo.stringValue(), "HB1");
    // endTime is in milliseconds; 1769817600000 is below 2^53, so a double holds it exactly.
    EXPECT_EQ(full.endTime.doubleValue(), 1769817600000.0);

    // A JSON null counts as absent, and integerValue of an absent field gives 0.
    auto nulls = KT_Hongbao::initWithDictionary(json(R"({"money":null,"status":null,"endTime":null})"));
    EXPECT_TRUE(nulls.money.isAbsent());
    EXPECT_EQ(nulls.status.integerValue(), 0);
    // An empty object leaves every field the record reads absent, not zero or empty.
    auto empty = KT_Hongbao::initWithDictionary(Value::object());
    for (const Value* field : {&empty.endTime, &empty.hbNo, &empty.money, &empty.status, &empty.sourceString, &empty.isPc,
                               &empty.isApp, &empty.limitStart, &empty.limitEnd})
        EXPECT_TRUE(field->isAbsent());
    // Not a dictionary: an empty record.
    EXPECT_TRUE(KT_Hongbao::initWithDictionary(json("[1,2]")).money.isAbsent());
}

// The text joins the source and a suffix after " - ". Both flags 1 gives 通用, only isApp gives 移动端,
// only isPc gives PC端, and neither gives no suffix. "1" and 1 read alike, while "yes" and 2 count
// as not set, so only the value 1 selects.
TEST(RedPacketRow, WhereTheRedPacketMayBeUsed) {
    struct Case { const char* values; const char* text; };
    const Case cases[] = {
        {R"("isApp":"1","isPc":"1")", "注册红包 - 通用"},
        {R"("isApp":"1","isPc":"0")", "注册红包 - 移动端"},
        {R"("isApp":0,"isPc":1)", "注册红包 - PC端"},
        {R"("isApp":"0","isPc":"0")", "注册红包"},
        {"", "注册红包"},
        {R"("isApp":"yes","isPc":2)", "注册红包"},
    };
    // One cell serves every case, so each setHongbao must overwrite the label left by the case
    // before.
    auto cell = row();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        // For the case "isApp":"1","isPc":"0" this builds
        // {"sourceString":"注册红包","isApp":"1","isPc":"0"}; the empty case leaves out the comma so
        // the JSON stays valid.
        std::string body = std::string(R"({"sourceString":"注册红包")") + (*c.values ? "," : "") + c.values + "}";
        cell->setHongbao(KT_Hongbao::initWithDictionary(json(body)));
        EXPECT_EQ(cell->shengjiLabel->text(), c.text);
    }
    // A missing source prints as the records always printed it.
    cell->setHongbao(KT_Hongbao::initWithDictionary(json(R"({"isApp":1})")));
    // With no sourceString, the text starts with "(null)"; the number 1 alone still selects the
    // 移动端 suffix.
    EXPECT_EQ(cell->shengjiLabel->text(), "(null) - 移动端");
}

TEST(RedPacketRow, EachStateHasItsPictureColourAndStamp) {
    struct Case { const char* status; const char* picture; Color amount; const char* stamp; };
    // Status 0 shows Red.png, amounts in rgb(255,255,151) and the Unused.png stamp. Status 1 shows
    // use.png, and the other statuses tested (2, 7) show Fail.png; both share red_gray.png and
    // white amounts. The quoted "1" case shows a string status is treated like the number.
    const Case cases[] = {
        {"0", "Red.png", Color::rgb(255, 255, 151), "Unused.png"},
        {"1", "red_gray.png", Color::white(), "use.png"},
        {"2", "red_gray.png", Color::white(), "Fail.png"},
        {"7", "red_gray.png", Color::white(), "Fail.png"},
        {"\"1\"", "red_gray.png", Color::white(), "use.png"},
    };
    auto cell = row();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // For the first case this builds {"money":"20","status":0}; in the last case status
        // becomes the JSON string "1".
        cell->setHongbao(KT_Hongbao::initWithDictionary(json(std::string(R"({"money":"20","status":)") + c.status + "}")));
        EXPECT_EQ(cell->hongbaoImage->image()->name(), c.picture);
        EXPECT_EQ(cell->moneyLabel->textColor(), c.amount);
        EXPECT_EQ(cell->yuan->textColor(), c.amount);
        EXPECT_EQ(cell->rightImage->image()->name(), c.stamp);
        // The amount string "20" is shown as sent, with no decimals or unit added.
        EXPECT_EQ(cell->moneyLabel->text(), "20");
    }
}

TEST(RedPacketRow, TermsAndValidity) {
    auto cell = row();
    // Minutes 0 and 1439 are 00:00 and 23:59 on 2016-01-01 in local time. Both must print the same
    // day, so the end date is not shifted into the next or previous day.
    for (int minute : {0, 23 * 60 + 59}) {
        SCOPED_TRACE(minute);
        double end = localMillis(2016, 1, 1, minute / 60, minute % 60);
        cell->setHongbao(KT_Hongbao::initWithDictionary(
            Value::object({{"endTime", end}, {"limitStart", "30"}, {"limitEnd", 360}, {"money", 12.5}})));
        EXPECT_EQ(cell->xiangmuLabel->text(), "有效期至: 2016-01-01");
        EXPECT_EQ(cell->timeLanel->text(), "项目期限: 30-360天");
        // The double 12.5 prints as "12.5", without trailing zeros.
        EXPECT_EQ(cell->moneyLabel->text(), "12.5");
        EXPECT_EQ(cell->xiangmuLabel->textColor(), Color::rgb(102, 102, 102));
    }
    // Nothing sent: no 1970 date, zero terms, the amount printed as "(null)".
    cell->setHongbao(KT_Hongbao::initWithDictionary(Value::object()));
    // With no endTime the label keeps its prefix and shows no date at all.
    EXPECT_EQ(cell->xiangmuLabel->text(), "有效期至: ");
    EXPECT_EQ(cell->timeLanel->text(), "项目期限: 0-0天");
    EXPECT_EQ(cell->moneyLabel->text(), "(null)");
}

TEST(RedPacketRow, TheLayoutsSizesAndFonts) {
    auto cell = row();
    // Expected values come from the same AdaptiveClass functions, so these checks pin the base
    // number each constraint and font uses, not absolute points. The width constraint is scaled
    // with cellHeight as well.
    EXPECT_EQ(cell->width->constant, AdaptiveClass::cellHeight(76));
    EXPECT_EQ(cell->height->constant, AdaptiveClass::cellHeight(86));
    EXPECT_EQ(cell->eneSpace->constant, AdaptiveClass::cellHeight(15));
    EXPECT_EQ(cell->moneyLabel->font(), AdaptiveClass::blodFontSize(28));
    EXPECT_EQ(cell->yuan->font(), AdaptiveClass::blodFontSize(16));
    EXPECT_EQ(cell->shengjiLabel->font(), AdaptiveClass::syFontSize(18));
    EXPECT_EQ(cell->timeLanel->font(), AdaptiveClass::syFontSize(16));
}
