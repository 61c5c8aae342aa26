// Typing into a field: what the delegate is asked, in UTF-16 units, and the cost
// of a long text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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
