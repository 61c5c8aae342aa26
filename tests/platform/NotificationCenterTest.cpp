// The notification centre and the keyboard's frame-change notices that text
// fields post through it.
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "uikit/Keyboard.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"

namespace {

// Serves only as an owner key: observers are added and removed by the address of such an object.
struct Owner {
    int tag;
};

// Records the order of delegate calls and keyboard notices for one or two fields.
class Journal : public TextFieldDelegate {
public:
    // Registers under this object's address, so the destructor can drop every observer it added
    // with one call.
    Journal() {
        NotificationCenter::defaultCenter().addObserver(Keyboard::kWillChangeFrameNotification, this,
                                                       [this](const Notification& n) {
                                                           // A notice reads as "keyboard up" only when its end
                                                           // frame's y equals the shown frame's y; any other
                                                           // end frame, the hidden one included, reads as down.
                                                           entries.push_back(Keyboard::endFrame(n.userInfo).y() ==
                                                                                     Keyboard::shownFrame().y()
                                                                                 ? "keyboard up"
                                                                                 : "keyboard down");
                                                           durations.push_back(Keyboard::animationDuration(n.userInfo));
                                                       });
    }
    // Removes this object's observers, since their closures capture this and would outlive it
    // otherwise.
    ~Journal() override { NotificationCenter::defaultCenter().removeObserver(this); }
    // The begin and end entries are told apart by each field's placeholder.
    void textFieldDidBeginEditing(TextField& f) override { entries.push_back("begin " + f.placeholder()); }
    void textFieldDidEndEditing(TextField& f) override { entries.push_back("end " + f.placeholder()); }
    std::vector<std::string> entries;
    std::vector<double> durations;
};

}  // namespace

// Delivery follows the order of addObserver for a name, and a post no one observes does nothing.
// removeObserver(&a) drops a's observers under every name, here ping and pong. Removing b as well
// leaves the shared default centre with no ping observers for later tests.
TEST(NotificationCenter, DeliversInOrderAndForgetsAnOwnerWhole) {
    auto& center = NotificationCenter::defaultCenter();
    Owner a{1}, b{2};
    std::vector<std::string> heard;
    center.addObserver("ping", &a, [&](const Notification& n) { heard.push_back("a " + n.userInfo["x"].stringValue()); });
    center.addObserver("ping", &b, [&](const Notification&) { heard.push_back("b"); });
    center.addObserver("pong", &a, [&](const Notification&) { heard.push_back("a pong"); });
    center.post("ping", Value::object({{"x", "1"}}));
    center.post("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"a 1", "b"}));

    center.removeObserver(&a);
    heard.clear();
    center.post("ping");
    center.post("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(center.isObserving(&a, "pong"));
    center.removeObserver(&b);
    EXPECT_EQ(center.observerCount("ping"), 0u);
}

// During a's delivery, b is removed before its turn, so b is not called. c, added at that moment,
// is first heard on the next post.
TEST(NotificationCenter, ObserversRemovedOrAddedDuringADeliveryWaitForTheNext) {
    auto& center = NotificationCenter::defaultCenter();
    Owner a{1}, b{2}, c{3};
    std::vector<std::string> heard;
    center.addObserver("ping", &a, [&](const Notification&) {
        heard.push_back("a");
        center.removeObserver(&b);
        center.addObserver("ping", &c, [&](const Notification&) { heard.push_back("c"); });
    });
    center.addObserver("ping", &b, [&](const Notification&) { heard.push_back("b"); });
    center.post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    // Without this removal a would run again on the next post and add c a second time.
    center.removeObserver(&a);
    center.post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    center.removeObserver(&c);
}

TEST(KeyboardNotices, UpWhenAFieldBeginsAgainForTheNextDownWhenTheLastEnds) {
    Screen::setWidth(375);
    // The first responder is global, so a field left editing by an earlier test would end here and
    // add entries to the journal.
    if (auto left = FirstResponder::current()) left->resignFirstResponder();  // from an earlier test
    auto journal = std::make_shared<Journal>();
    auto one = make<TextField>(Rect(0, 0, 100, 30));
    one->setPlaceholder("one");
    one->setDelegate(journal);
    auto two = make<TextField>(Rect(0, 40, 100, 30));
    two->setPlaceholder("two");
    two->setDelegate(journal);

    ASSERT_TRUE(one->becomeFirstResponder());
    // The hand-over ends one, begins two and posts a fresh up notice. That makes three notices in
    // all, each with the standard duration.
    ASSERT_TRUE(two->becomeFirstResponder());  // the keyboard stays up, and says so for the new field
    ASSERT_TRUE(two->resignFirstResponder());
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"begin one", "keyboard up", "end one", "begin two", "keyboard up",
                                                          "end two", "keyboard down"}));
    EXPECT_EQ(journal->durations, std::vector<double>(3, Keyboard::kAnimationDuration));

    // The shown frame starts one keyboard height above the bottom and spans the width set by
    // Screen::setWidth. The hidden frame starts at the bottom.
    EXPECT_EQ(Keyboard::shownFrame().y(), Screen::height() - Keyboard::height());
    EXPECT_EQ(Keyboard::shownFrame().width(), 375);
    EXPECT_EQ(Keyboard::hiddenFrame().y(), Screen::height());
    // A notice without the keys reads as nothing.
    EXPECT_EQ(Keyboard::endFrame(Value()).y(), 0);
    EXPECT_EQ(Keyboard::animationDuration(Value::null()), 0);
}

TEST(KeyboardNotices, AThrowingDelegateDuringAHandOverLeavesLaterNoticesAlone) {
    struct Throwing : Journal {
        bool textFieldShouldEndEditing(TextField&) override { throw std::runtime_error("the page failed"); }
    };
    auto throwing = std::make_shared<Throwing>();
    auto journal = std::make_shared<Journal>();
    auto one = make<TextField>(Rect(0, 0, 100, 30));
    one->setDelegate(throwing);
    auto two = make<TextField>(Rect(0, 40, 100, 30));
    two->setPlaceholder("two");
    two->setDelegate(journal);
    ASSERT_TRUE(one->becomeFirstResponder());
    // The throw from one's textFieldShouldEndEditing comes out of two's becomeFirstResponder.
    EXPECT_THROW(two->becomeFirstResponder(), std::runtime_error);

    // Once the first field lets go, a field that ends editing still takes the keyboard down.
    one->setDelegate(journal);
    ASSERT_TRUE(one->resignFirstResponder());
    ASSERT_TRUE(two->becomeFirstResponder());
    journal->entries.clear();
    ASSERT_TRUE(two->resignFirstResponder());
    // Only two's end and a single down notice follow; the failed hand-over left no pending notice
    // behind.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"end two", "keyboard down"}));
}
