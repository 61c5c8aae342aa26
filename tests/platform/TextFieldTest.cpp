// Typing into a field: what the delegate is asked, in UTF-16 units, the cost of a
// long text, and what keeps a member from typing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Driver.h"
#include "uikit/TextField.h"
#include "uikit/View.h"

namespace {

// Records each change asked for; may rewrite the text itself and refuse the change.
class Asked : public TextFieldDelegate {
public:
    bool shouldChangeCharacters(TextField& field, size_t location, size_t length, const std::string& replacement) override {
        changes.push_back(std::to_string(location) + "+" + std::to_string(length) + ":" + replacement);
        if (replacement == "!") {
            field.setText("reset");
            return false;
        }
        return true;
    }
    std::vector<std::string> changes;
};

class TextFieldTyping : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto left = FirstResponder::current()) left->resignFirstResponder();
        field = make<TextField>(Rect(0, 0, 100, 30));
        field->setDelegate(asked);
    }
    void TearDown() override { field->resignFirstResponder(); }
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTyping, TheDelegateIsAskedAtTheEndInUtf16Units) {
    field->setText("a中");
    ASSERT_TRUE(field->typeText("😀"));
    ASSERT_TRUE(field->typeText("b"));
    ASSERT_TRUE(field->deleteBackward());
    ASSERT_TRUE(field->deleteBackward());  // the emoji, both its units
    EXPECT_FALSE(field->typeText("!"));    // the delegate sets a text of its own
    ASSERT_TRUE(field->typeText("x"));
    EXPECT_EQ(asked->changes, (std::vector<std::string>{"2+0:😀", "4+0:b", "4+1:", "2+2:", "2+0:!", "5+0:x"}));
    EXPECT_EQ(field->text(), "resetx");
    EXPECT_EQ(field->length(), 6u);

    // Deleting down to nothing, through a stray byte that is no character.
    field->setText(std::string("中\xff", 4));
    EXPECT_EQ(field->length(), 2u);
    ASSERT_TRUE(field->deleteBackward());
    ASSERT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->length(), 0u);
    EXPECT_FALSE(field->deleteBackward());
}

TEST_F(TextFieldTyping, TypingALongTextCostsInProportionToItsLength) {
    // Counting the whole text again for each character made this take minutes.
    field->setDelegate(nullptr);
    const int characters = 300000;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < characters; ++i) field->typeText(i % 2 ? "中" : "a");
    for (int i = 0; i < characters / 2; ++i) field->deleteBackward();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(field->length(), static_cast<size_t>(characters / 2));
    EXPECT_LT(seconds, 30.0);
}

}  // namespace

// Whether a member can type into a field, and what stops them: the nearest view
// holding it that is hidden or takes no touches, else the field itself. The
// driver's refusal to type reads the same answer.
TEST(TextFieldTypingStop, TheNearestHolderThatStopsAFingerElseTheFieldItself) {
    using Why = TextField::TypingStop::Why;
    enum Part { None, Field, Holder, Outer };
    struct Case {
        const char* name;
        Part hidden, noTouches, disabled;
        Why why;
        Part named;  // the holder named
        const char* refusal;
    } cases[] = {
        {"typable", None, None, None, Why::None, None, ""},
        {"disabled", None, None, Field, Why::Disabled, None, "cannot type into disabled field \"金额\""},
        {"taking no touches", None, Field, None, Why::Disabled, None, "cannot type into disabled field \"金额\""},
        {"hidden", Field, None, None, Why::Hidden, None, "cannot type into hidden field \"金额\""},
        {"in a hidden part", Holder, None, None, Why::HolderHidden, Holder, "cannot type into \"金额\": Holder above it is hidden"},
        {"in a part that takes no touches", None, Outer, Field, Why::HolderTakesNoTouches, Outer,
         "cannot type into \"金额\": Outer above it takes no touches"},
        {"the nearest holder first", Outer, Holder, None, Why::HolderTakesNoTouches, Holder,
         "cannot type into \"金额\": Holder above it takes no touches"},
    };
    struct Named : View {
        explicit Named(std::string name) : name_(std::move(name)) {}
        std::string className() const override { return name_; }
        std::string name_;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outer = make<Named>("Outer");
        auto holder = make<Named>("Holder");
        auto field = make<TextField>(Rect(0, 0, 100, 30));
        outer->addSubview(holder);
        holder->addSubview(field);
        const std::map<Part, std::shared_ptr<View>> parts = {{Field, field}, {Holder, holder}, {Outer, outer}};
        if (c.hidden != None) parts.at(c.hidden)->setHidden(true);
        if (c.noTouches != None) parts.at(c.noTouches)->setUserInteractionEnabled(false);
        if (c.disabled != None) field->setEnabled(false);
        const auto stop = field->typingStop();
        EXPECT_EQ(stop.why, c.why);
        EXPECT_EQ(stop.holder, c.named == None ? nullptr : parts.at(c.named));
        EXPECT_EQ(field->canBeTyped(), c.why == Why::None);
        EXPECT_EQ(Driver::whyNotEditable(*field, "type into", "金额"), c.refusal);
    }
}
