// What shows for a party the application serves goes when that party leaves:
// its alerts and action sheets leave the screen answering nobody, and a picker
// made for it hands its delegate nothing. Those shown for anyone stay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ImagePicker.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"

namespace {

class Serving : public ApplicationDelegate {
public:
    std::string servedParty(const Application&) const override { return party; }
    std::string party;
};

// Records every answer an alert or a sheet gives, through its delegate and its closure.
class Answers : public AlertViewDelegate, public ActionSheetDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView& a, long i) override { heard.push_back(a.title() + " clicked " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(AlertView& a, long i) override { heard.push_back(a.title() + " dismissed " + std::to_string(i)); }
    void actionSheetClickedButtonAtIndex(ActionSheet& s, long i) override { heard.push_back(s.title() + " clicked " + std::to_string(i)); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet& s, long i) override { heard.push_back(s.title() + " dismissed " + std::to_string(i)); }
    std::vector<std::string> heard;
};

class Picks : public ImagePickerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker&, const PickedMediaInfo&) override { ++picks; }
    void imagePickerControllerDidCancel(ImagePicker&) override { ++cancels; }
    int picks = 0, cancels = 0;
};

struct App {
    App() {
        Application::reset();
        serving = std::make_shared<Serving>();
        Application::shared().setDelegate(serving);
    }
    ~App() { Application::reset(); }
    std::shared_ptr<Serving> serving;
};

PickedMediaInfo aPicture() {
    PickedMediaInfo info;
    info.originalImage = Image::fromData(ImagePicker::samplePhoto(), "sample.jpg");
    return info;
}

}  // namespace

TEST(PartyLeft, ItsAlertsAndSheetsGoAnsweringNobodyAndAnyonesStay) {
    App app;
    auto answers = std::make_shared<Answers>();
    auto& application = Application::shared();

    auto visitors = AlertView::show("anyone", "", answers, "取消", {"呼叫"});
    auto visitorsSheet = std::make_shared<ActionSheet>("anyone's sheet", answers, "取消", "", std::vector<std::string>{"呼叫"});
    visitorsSheet->showInView(nullptr);
    app.serving->party = "member 1";
    auto alert = AlertView::show("member", "", answers, "取消", {"确定"});
    auto sheet = std::make_shared<ActionSheet>("member's sheet", answers, "取消", "", std::vector<std::string>{"微信好友"});
    int closures = 0;
    alert->onClick = [&closures](long) { ++closures; };
    sheet->onClick = [&closures](long) { ++closures; };
    sheet->showInView(nullptr);
    app.serving->party = "member 2";  // another party shown for since: theirs too
    auto next = AlertView::show("next member", "", answers, "确定");
    EXPECT_EQ(alert->party(), "member 1");
    EXPECT_EQ(visitors->party(), "");

    application.partyLeft("");  // anyone never leaves
    EXPECT_EQ(application.alerts().size(), 3u);
    application.partyLeft("member 1");
    EXPECT_EQ(application.alerts(), (std::vector<AlertViewPtr>{visitors, next}));
    EXPECT_EQ(application.sheets(), (std::vector<ActionSheetPtr>{visitorsSheet}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(answers->heard.empty());
    EXPECT_EQ(closures, 0);

    // A late answer on what went does nothing; the others still answer.
    alert->dismissWithClickedButtonIndex(1);
    sheet->dismissWithClickedButtonIndex(0);
    EXPECT_TRUE(answers->heard.empty());
    EXPECT_EQ(closures, 0);
    visitors->dismissWithClickedButtonIndex(1);
    EXPECT_EQ(answers->heard, (std::vector<std::string>{"anyone clicked 1", "anyone dismissed 1"}));
    EXPECT_FALSE(application.serves("member 1"));
    EXPECT_TRUE(application.serves("member 2"));
    EXPECT_TRUE(application.serves(""));
}

// A sheet's button that ends the party (a logout) takes away the sheet it is answered on.
TEST(PartyLeft, ASheetWhoseAnswerEndsThePartyIsAnsweredOnce) {
    App app;
    app.serving->party = "member 1";
    auto sheet = std::make_shared<ActionSheet>("确定退出登录?", nullptr, "取消", "确定");
    int clicks = 0;
    sheet->onClick = [&clicks, &app](long) {
        ++clicks;
        app.serving->party = "";
        Application::shared().partyLeft("member 1");
    };
    sheet->showInView(nullptr);
    sheet->dismissWithClickedButtonIndex(0);
    sheet->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Application::shared().sheets().empty());
}

TEST(PartyLeft, APickerMadeForItHandsItsDelegateNothing) {
    App app;
    auto picks = std::make_shared<Picks>();
    app.serving->party = "member 1";
    auto picked = make<ImagePicker>();
    auto cancelled = make<ImagePicker>();
    app.serving->party = "";
    auto anyones = make<ImagePicker>();
    for (auto& picker : {picked, cancelled, anyones}) picker->setDelegate(picks);
    Application::shared().partyLeft("member 1");

    EXPECT_FALSE(picked->finishPicking(aPicture()));
    cancelled->cancel();
    EXPECT_EQ(picks->picks, 0);
    EXPECT_EQ(picks->cancels, 0);
    EXPECT_TRUE(anyones->finishPicking(aPicture()));
    EXPECT_EQ(picks->picks, 1);

    // One made for the party served now hands its pick over.
    app.serving->party = "member 3";
    auto again = make<ImagePicker>();
    again->setDelegate(picks);
    EXPECT_TRUE(again->finishPicking(aPicture()));
    EXPECT_EQ(picks->picks, 2);
}
