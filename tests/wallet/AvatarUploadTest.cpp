// The avatar: the source sheet, the picker, the JPEG in the documents folder and
// the upload (through the kit, the token in the query) with its notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <future>
#include <mutex>

#include "TestHost.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "foundation/Paths.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "http/HttpClient.h"
#include "net/SessionKeys.h"
#include "services/ImagePicker.h"
#include "ui/Session.h"
#include "uikit/Application.h"
#include "uikit/ImageJpeg.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {

std::string jpegOfSize(int width, int height) {
    Jpeg::Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.assign(static_cast<size_t>(width) * height * 3, 200);
    return Jpeg::encode(pixels, 0.9);
}

// A folder of its own, removed with everything in it once the host is gone (the
// host is made after it and so destroyed before it); the data folder setting goes too.
struct AvatarFolder {
    AvatarFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lendclient-avatar-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~AvatarFolder() {
        Settings::unset("data.dir");
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class Avatar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        dir = folder.path;
        Settings::set("data.dir", (dir / "data").string());
        photo = (dir / "photo.jpg").string();
        Paths::writeFileAtomically(photo, jpegOfSize(64, 48));
        host.logIn();
        host.service().stub("GET", "/rest/userCenter", okJson(R"("username":"13800000000","litpic":"/upload/old.png","realStatus":1)"));
        host.tab("我的钱袋");
        auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
        purse = std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front());
        ASSERT_TRUE(purse);
    }

    // The picker on screen (presented over the tab root, as the platform presents from a contained page).
    std::shared_ptr<ImagePicker> picker() { return host.top<ImagePicker>(); }
    // Taps the avatar and picks from the library.
    std::shared_ptr<ImagePicker> openLibrary() {
        host.driver().tapView(purse->iconImage->subviews().front());
        host.answer("从相册选择");
        return picker();
    }
    std::string avatarPath() const { return (dir / "data" / "userAvatar").string(); }

    AvatarFolder folder;
    TestHost host;
    std::filesystem::path dir;
    std::string photo;
    std::shared_ptr<KT_MyPurseViewController> purse;
};

}  // namespace

struct SheetCase {
    bool camera;
    std::vector<std::string> buttons;
    const char* choice;
    bool opens;
    ImagePickerSourceType source;
};

class AvatarSheet : public Avatar, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(AvatarSheet, OffersTheSourcesTheDeviceHas) {
    auto c = GetParam();
    Settings::set("picker.camera", c.camera ? "1" : "0");
    host.driver().tapView(purse->iconImage->subviews().front());
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "选择");
    EXPECT_EQ(sheet->buttonTitles(), c.buttons);
    host.answer(c.choice);
    auto p = picker();
    EXPECT_EQ((bool)p, c.opens) << host.screen();
    if (!p) return;
    EXPECT_EQ(p->sourceType, c.source);
    EXPECT_TRUE(p->allowsEditing);
    EXPECT_EQ(p->delegate(), purse);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AvatarSheet,
    ::testing::Values(
        SheetCase{false, {"从相册选择", "取消"}, "从相册选择", true, ImagePickerSourceType::PhotoLibrary},
        SheetCase{false, {"从相册选择", "取消"}, "取消", false, ImagePickerSourceType::PhotoLibrary},
        SheetCase{true, {"拍照", "从相册选择", "取消"}, "拍照", true, ImagePickerSourceType::Camera},
        SheetCase{true, {"拍照", "从相册选择", "取消"}, "从相册选择", true, ImagePickerSourceType::PhotoLibrary},
        SheetCase{true, {"拍照", "从相册选择", "取消"}, "取消", false, ImagePickerSourceType::PhotoLibrary}));

TEST_F(Avatar, ThePickIsStoredAndUploadedAsOneJpegPart) {
    // As the service would: closing the picker shows the purse again, whose check
    // answers the avatar stored so far while the upload is held. The picked
    // picture stays until the service has it.
    std::mutex m;
    std::string litpic = "/upload/old.png";
    host.service().stubHandler("GET", "/rest/userCenter", [&](const FakeService::Request&) {
        std::lock_guard<std::mutex> lock(m);
        return FakeService::json(okJson(R"("username":"13800000000","realStatus":1,"litpic":")" + litpic + "\""));
    });
    host.service().hang("POST", "/rest/upHeadImg");
    auto p = openLibrary();
    ASSERT_TRUE(p);
    const size_t checksBefore = host.service().count("/rest/userCenter");
    ASSERT_TRUE(p->finishPicking(photo));
    const ImagePtr picked = purse->iconImage->image();
    ASSERT_TRUE(RunLoop::main().runUntil([&] {
        return host.service().hanging() == 1 && host.service().count("/rest/userCenter") > checksBefore &&
               HttpClient::shared().inFlight() == 1;
    })) << "the upload is held and the purse's check has been answered";
    EXPECT_EQ(purse->iconImage->image(), picked);
    {
        std::lock_guard<std::mutex> lock(m);
        litpic = "/upload/new.jpg";
    }
    host.service().release(FakeService::json(okJson(R"("url":"/upload/new.jpg")")));
    host.settle();
    EXPECT_FALSE(picker());

    // The JPEG in the documents folder, and its path under "avatar".
    bool ok = false;
    const std::string stored = Paths::readFile(avatarPath(), &ok);
    ASSERT_TRUE(ok);
    int width = 0, height = 0;
    ASSERT_TRUE(Jpeg::size(stored, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(host.defaults().string(SessionKey::Avatar), avatarPath());

    auto request = host.service().lastRequest("/rest/upHeadImg");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->query, "token=T0KEN-abc123");
    EXPECT_TRUE(request->formFields.empty());
    ASSERT_EQ(request->parts.size(), 1u);
    EXPECT_EQ(request->parts[0].name, "imgFile");
    EXPECT_EQ(request->parts[0].fileName, "userAvatar");
    EXPECT_EQ(request->parts[0].contentType, "image/jpeg");
    EXPECT_EQ(request->parts[0].data, stored);

    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Text);
    EXPECT_EQ(StatusOverlay::text(), "\n  头像上传完成  \n");
    EXPECT_EQ(purse->iconImage->imageURL(), host.pictureBase() + "/upload/new.jpg");
}

// The upload's notices are the ones a member sees: "正在上传请稍后" as the picker
// closes (the purse's check shows none of its own meanwhile), and "头像上传完成"
// when the service has the picture, which the check's answer does not take away.
TEST_F(Avatar, TheUploadsNoticesAreSeen) {
    // The upload is answered once the check is held: then the check answers last.
    std::promise<void> answerUpload;
    std::shared_future<void> uploadMayAnswer = answerUpload.get_future().share();
    std::atomic<bool> uploadArrived{false};
    host.service().stubHandler("POST", "/rest/upHeadImg", [&, uploadMayAnswer](const FakeService::Request&) {
        uploadArrived = true;
        uploadMayAnswer.wait();
        return FakeService::json(okJson(R"("url":"/upload/new.jpg")"));
    });
    host.service().hang("GET", "/rest/userCenter");
    auto p = openLibrary();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->finishPicking(photo));
    EXPECT_FALSE(picker());
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Info);
    EXPECT_EQ(StatusOverlay::text(), "正在上传请稍后");
    const bool bothOut = RunLoop::main().runUntil([&] { return host.service().hanging() == 1u && uploadArrived; });
    answerUpload.set_value();
    ASSERT_TRUE(bothOut);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return StatusOverlay::text() == "\n  头像上传完成  \n"; }));
    // The check out since before the upload's answer is asked for again: both are held.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 2u; }));
    host.service().release(FakeService::json(okJson(R"("username":"13800000000","litpic":"/upload/new.jpg")")));
    host.settle();
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Text);
    EXPECT_EQ(StatusOverlay::text(), "\n  头像上传完成  \n");
    // It hides by itself.
    host.advance(StatusOverlay::displayDuration(StatusOverlay::text()) + 0.1);
    EXPECT_FALSE(StatusOverlay::isVisible());
}

// A second pick while an upload is out sends a second upload; each answer is
// applied as it comes.
TEST_F(Avatar, ASecondPickWhileUploadingSendsASecondUpload) {
    host.service().stub("POST", "/rest/upHeadImg", okJson(R"("url":"/upload/new.jpg")"));
    // The service holds the picture it took (the summary is asked for again after each answer).
    host.service().stub("GET", "/rest/userCenter", okJson(R"("username":"13800000000","litpic":"/upload/new.jpg","realStatus":1)"));
    const ImagePtr picture = Image::fromData(jpegOfSize(8, 8), "pick");
    // Two picks in a row: the second while the first upload is still out.
    purse->saveImage(picture, KT_MyPurseViewController::kAvatarFileName);
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u);
    purse->saveImage(picture, KT_MyPurseViewController::kAvatarFileName);
    EXPECT_EQ(HttpClient::shared().inFlight(), 2u);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/upHeadImg"), 2u);
    EXPECT_EQ(purse->iconImage->imageURL(), host.pictureBase() + "/upload/new.jpg");
    EXPECT_FALSE(host.alert());
}

TEST_F(Avatar, TheEditedCropIsWhatIsUploaded) {
    host.service().stub("POST", "/rest/upHeadImg", okJson(R"("url":"/upload/new.jpg")"));
    const std::string crop = (dir / "crop.jpg").string();
    Paths::writeFileAtomically(crop, jpegOfSize(16, 16));
    auto p = openLibrary();
    ASSERT_TRUE(p->finishPicking(photo, crop, Rect(8, 8, 16, 16)));
    host.settle();
    auto request = host.service().lastRequest("/rest/upHeadImg");
    ASSERT_TRUE(request);
    int width = 0, height = 0;
    ASSERT_TRUE(Jpeg::size(request->parts.at(0).data, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
}

TEST_F(Avatar, TheTokenGoesIntoTheQueryEncodedAndAMissingOneAsNull) {
    host.service().stub("POST", "/rest/upHeadImg", okJson(R"("url":"/u.jpg")"));
    host.defaults().setObject("a+b&c=d e", SessionKey::Token);
    openLibrary()->finishPicking(photo);
    host.settle();
    auto request = host.service().lastRequest("/rest/upHeadImg");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->queryFields.size(), 1u);
    EXPECT_EQ(request->queryField("token"), "a+b&c=d e");

    host.defaults().removeObjectForKey(SessionKey::Token);
    openLibrary()->finishPicking(photo);
    host.settle();
    EXPECT_EQ(host.service().lastRequest("/rest/upHeadImg")->queryField("token"), "(null)");
}

struct FailureCase {
    int status;
    const char* contentType;
    const char* body;
    const char* message;
};

class AvatarFailure : public Avatar, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AvatarFailure, IsToldAndTheServicesPictureComesBack) {
    auto c = GetParam();
    host.service().stubRaw("POST", "/rest/upHeadImg", c.status, c.contentType, c.body);
    const std::string before = purse->iconImage->imageURL();
    ASSERT_EQ(before, host.pictureBase() + "/upload/old.png");
    openLibrary()->finishPicking(photo);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/upHeadImg"), 1u);
    auto alert = host.alert();
    ASSERT_TRUE(alert) << host.screen();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(purse->iconImage->imageURL(), before);
    // The file was written all the same.
    EXPECT_TRUE(std::filesystem::exists(avatarPath()));
}

INSTANTIATE_TEST_SUITE_P(Answers, AvatarFailure,
                         ::testing::Values(FailureCase{200, "application/json", R"({"rcd":"E0001","rmg":"图片太大"})", "图片太大"},
                                           FailureCase{200, "application/json", R"({"rcd":"E0001"})", "头像上传失败"}));

struct LostCase {
    const char* what;
    FakeService::Answer answer;
    // Whether the service kept the picture before its answer went astray.
    bool kept;
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.what << (c.kept ? ", kept" : ", not kept"); }

class AvatarAnswerLost : public Avatar, public ::testing::WithParamInterface<LostCase> {};

// The upload went out and no answer came that could be read: the service may
// have kept the picture. The member is told that the result is not known, the
// purse asks the service what it holds and shows that picture: never the old
// one put back over one the service kept.
TEST_P(AvatarAnswerLost, ThePictureShownIsTheOneTheServiceHolds) {
    const LostCase& c = GetParam();
    host.service().stubAnswer("POST", "/rest/upHeadImg", c.answer);
    if (c.kept)
        host.service().stub("GET", "/rest/userCenter",
                            okJson(R"("username":"13800000000","litpic":"/upload/new.jpg","realStatus":1)"));
    const size_t checks = host.service().count("/rest/userCenter");
    openLibrary()->finishPicking(photo);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/upHeadImg"), 1u);
    auto alert = host.alert();
    ASSERT_TRUE(alert) << host.screen();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "网络异常,头像上传结果未知,请稍后查看头像");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    // The check as the picker closed, and the one of the purse made anew in its
    // place on the tab (the first dropped if it was still out then).
    EXPECT_EQ(host.service().count("/rest/userCenter"), checks + 2);
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    auto fresh = std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, purse);
    EXPECT_EQ(fresh->iconImage->imageURL(), host.pictureBase() + (c.kept ? "/upload/new.jpg" : "/upload/old.png"));
}

INSTANTIATE_TEST_SUITE_P(Answers, AvatarAnswerLost,
                         ::testing::Values(LostCase{"the connection closed", FakeService::droppedAnswer(), true},
                                           LostCase{"the connection closed", FakeService::droppedAnswer(), false},
                                           LostCase{"an error status", FakeService::json("down", 500), false},
                                           LostCase{"not JSON", {200, "text/html", "<html>oops</html>", {}}, true}));

// The answer lost and the service still out of reach: the purse's fresh check
// fails as well. That is told, and the summary read before the upload (the
// member's name, the balance) no longer shows as the member's.
TEST_F(Avatar, AFreshCheckThatFailsAfterAnOutcomeNotKnownIsToldAndShowsNothingFromBefore) {
    host.service().stub("GET", "/rest/userCenter",
                        okJson(R"("username":"13800000000","litpic":"/upload/old.png","realStatus":1,"realName":"王小明","ableMoney":"48000.00")"));
    purse->viewWillAppear(false);
    host.settle();
    ASSERT_NE(host.screen().find("138****0000"), std::string::npos) << host.screen();
    ASSERT_NE(host.screen().find("48000.00"), std::string::npos) << host.screen();
    host.service().stubAnswer("POST", "/rest/upHeadImg", FakeService::droppedAnswer());
    host.service().stubRaw("GET", "/rest/userCenter", 502, "text/html", "bad gateway");
    openLibrary()->finishPicking(photo);
    host.settle();
    std::vector<std::string> told;
    while (host.alert()) {
        told.push_back(host.alert()->message());
        host.answer("确定");
    }
    EXPECT_EQ(told, (std::vector<std::string>{"获取数据失败,请检查您的网络", "网络异常,头像上传结果未知,请稍后查看头像"}));
    const std::string screen = host.screen();
    for (const char* before : {"138****0000", "48000.00", "王小明"}) EXPECT_EQ(screen.find(before), std::string::npos) << before << "\n" << screen;
}

// The service ended the session ("U0000" to the upload): the session it went
// with ends as for any request of it. The login page comes, nothing is told,
// and the purse keeps nothing of the member: the picked picture is not shown
// as if stored.
TEST_F(Avatar, AnUploadAnsweredSessionLostEndsTheSession) {
    // The purse's own check, sent as the picker closes, still finds the session.
    host.service().stub("POST", "/rest/upHeadImg", R"({"rcd":"U0000","rmg":"请先登录"})");
    openLibrary()->finishPicking(photo);
    host.settle();
    ASSERT_EQ(host.service().count("/rest/upHeadImg"), 1u);
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "") << host.screen();
    EXPECT_TRUE(Session::loginPresented()) << host.screen();
    EXPECT_FALSE(host.alert()) << host.screen();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(purse->iconImage->imageURL(), "");
    ASSERT_TRUE(purse->iconImage->image());
    EXPECT_EQ(purse->iconImage->image()->name(), "loginli.png") << "the picked picture is shown as if stored";
}

TEST_F(Avatar, WithoutTheServiceTheUserIsToldOfTheNetwork) {
    host.service().stop();
    openLibrary()->finishPicking(photo);
    host.settle();
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
}

TEST_F(Avatar, CancellingWritesAndSendsNothing) {
    auto p = openLibrary();
    ASSERT_TRUE(p);
    host.tap("取消");
    EXPECT_FALSE(picker());
    EXPECT_FALSE(std::filesystem::exists(avatarPath()));
    EXPECT_FALSE(host.defaults().has(SessionKey::Avatar));
    EXPECT_EQ(host.service().count("/rest/upHeadImg"), 0u);
    EXPECT_FALSE(host.alert());
}

TEST_F(Avatar, ThePickersOwnButtonPicksTheHostsPicture) {
    host.service().stub("POST", "/rest/upHeadImg", okJson(R"("url":"/upload/new.jpg")"));
    Settings::set("picker.picture", photo);
    openLibrary();
    host.tap("选取");
    EXPECT_FALSE(picker());
    ASSERT_EQ(host.service().count("/rest/upHeadImg"), 1u);
}
