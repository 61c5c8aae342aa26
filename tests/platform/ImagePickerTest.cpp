// The photo picker, JPEG encoding and the documents folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "services/ImagePicker.h"
#include "uikit/ImageJpeg.h"

namespace {

// Builds a width×height RGB picture, three bytes per pixel in row order, whose channels change
// with x, y and x+y so the encoder has detail to compress. For width 40, pixel (2,1) starts at
// byte (1*40+2)*3 = 126 and holds 14, 5 and 9; larger values wrap modulo 256 through the unsigned
// char cast.
Jpeg::Pixels bands(int width, int height) {
    Jpeg::Pixels p;
    p.width = width;
    p.height = height;
    // The size_t cast comes before the multiplication so large sizes are not multiplied in int.
    p.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &p.rgb[(static_cast<size_t>(y) * width + x) * 3];
            px[0] = static_cast<unsigned char>(x * 7);
            px[1] = static_cast<unsigned char>(y * 5);
            px[2] = static_cast<unsigned char>((x + y) * 3);
        }
    return p;
}

// Counts pick and cancel calls and keeps the last info, so tests can check how many answers the
// delegate got and what the last one carried.
class RecordingDelegate : public ImagePickerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker&, const PickedMediaInfo& info) override {
        ++picks;
        last = info;
    }
    void imagePickerControllerDidCancel(ImagePicker&) override { ++cancels; }
    int picks = 0, cancels = 0;
    PickedMediaInfo last;
};

// Gives each test its own folder, named from the process id and the running test's name. The
// constructor clears anything left by an earlier run before creating it, and the destructor
// removes it. It reads the current test's info, so it is built inside a test body.
class TempDir {
public:
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("lendclient-platform-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

}  // namespace

// The lowest quality must give fewer bytes than quality 1.0, and decoding must bring back the same
// 40×30 size with three bytes per pixel.
TEST(Jpeg, EncodesAtAQualityAndReadsBack) {
    auto pixels = bands(40, 30);
    const std::string best = Jpeg::encode(pixels, 1.0);
    const std::string smallest = Jpeg::encode(pixels, 0.0001);
    ASSERT_FALSE(best.empty());
    ASSERT_FALSE(smallest.empty());
    EXPECT_LT(smallest.size(), best.size());
    Jpeg::Pixels decoded;
    ASSERT_TRUE(Jpeg::decode(smallest, decoded));
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 30);
    EXPECT_EQ(decoded.rgb.size(), 40u * 30 * 3);
}

// ImageJPEGRepresentation must turn JPEG or binary PPM data into a JPEG of the same size, and give
// an empty result for anything else.
TEST(Jpeg, ImageRepresentationTakesJpegAndPpmPicturesAndRefusesOthers) {
    const std::string jpeg = Jpeg::encode(bands(8, 6), 0.8);
    int w = 0, h = 0;
    EXPECT_TRUE(Jpeg::size(ImageJPEGRepresentation(Image::fromData(jpeg), 0.5), w, h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);

    std::string ppm = "P6\n# a comment\n2 1\n255\n";
    // The explicit length of 6 keeps the zero bytes; a plain C string would stop at the first
    // \x00. That gives two pixels, matching the "2 1" header.
    ppm += std::string("\xff\x00\x00\x00\xff\x00", 6);
    EXPECT_TRUE(Jpeg::size(ImageJPEGRepresentation(Image::fromData(ppm), 0.5), w, h));
    EXPECT_EQ(w, 2);

    // Pictures without readable pixels, and damaged bytes, give nothing and never end the program.
    std::string truncated = jpeg.substr(0, jpeg.size() / 3);
    std::string badHeader = "\xff\xd8\xff\xe0garbage-garbage-garbage";
    // The cases are a named image, a drawn image, a null pointer, bytes that are no picture, a
    // JPEG start followed by junk, and PPMs whose headers promise more pixels than follow.
    for (const ImagePtr& image : {Image::named("loginli.png"), Image::drawn("icon", Size{2, 2}), ImagePtr(),
                                  Image::fromData("not a picture"), Image::fromData(badHeader),
                                  Image::fromData("P6\n99999 99999\n255\nxx"), Image::fromData("P6\n2 2\n255\nshort")})
        EXPECT_EQ(ImageJPEGRepresentation(image, 0.5), "");
    // A cut-off JPEG still decodes what it has (libjpeg pads the rest) or is refused, never crashes.
    Jpeg::Pixels out;
    (void)Jpeg::decode(truncated, out);
}

// Settings::clearOverrides runs at both ends so the picker.camera override cannot leak into other
// tests.
TEST(ImagePicker, TheCameraIsTheHostsSettingAndTheLibraryAlwaysThere) {
    Settings::clearOverrides();
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    Settings::set("picker.camera", "1");
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    Settings::clearOverrides();
}

// finishPicking returns false for a missing file without calling the delegate. After the first
// answer, every later finishPicking or cancel is ignored.
TEST(ImagePicker, AnswersItsDelegateOnceWithTheFilesPictures) {
    TempDir dir;
    const std::string original = Jpeg::encode(bands(20, 10), 0.9);
    const std::string edited = Jpeg::encode(bands(5, 5), 0.9);
    ASSERT_TRUE(Paths::writeFileAtomically(dir.file("a.jpg"), original));
    ASSERT_TRUE(Paths::writeFileAtomically(dir.file("b.jpg"), edited));

    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = make<ImagePicker>();
    picker->setDelegate(delegate);
    picker->allowsEditing = true;
    EXPECT_FALSE(picker->finishPicking(dir.file("missing.jpg")));
    EXPECT_EQ(delegate->picks, 0);
    // The crop rectangle and edited image come back only because allowsEditing was set above.
    ASSERT_TRUE(picker->finishPicking(dir.file("a.jpg"), dir.file("b.jpg"), Rect(1, 2, 5, 5)));
    EXPECT_EQ(delegate->picks, 1);
    EXPECT_EQ(delegate->last.originalImage->data(), original);
    ASSERT_TRUE(delegate->last.editedImage);
    EXPECT_EQ(delegate->last.editedImage->data(), edited);
    EXPECT_EQ(delegate->last.cropRect, Rect(1, 2, 5, 5));
    // Answered: later answers change nothing.
    EXPECT_FALSE(picker->finishPicking(dir.file("a.jpg")));
    picker->cancel();
    EXPECT_EQ(delegate->picks, 1);
    EXPECT_EQ(delegate->cancels, 0);

    // Without editing allowed no crop is reported.
    auto plain = make<ImagePicker>();
    plain->setDelegate(delegate);
    ASSERT_TRUE(plain->finishPicking(dir.file("a.jpg"), dir.file("b.jpg")));
    EXPECT_FALSE(delegate->last.editedImage);
    EXPECT_FALSE(delegate->last.cropRect);

    auto cancelled = make<ImagePicker>();
    cancelled->setDelegate(delegate);
    cancelled->cancel();
    EXPECT_EQ(delegate->cancels, 1);
}

// documentsDirectory follows the data.dir setting with its trailing slash dropped, and creates the
// folder.
TEST(Paths, TheDocumentsFolderIsTheDataFolderAndWritesAreWholeAndPrivate) {
    TempDir dir;
    Settings::set("data.dir", dir.file("data/"));
    const std::string docs = Paths::documentsDirectory();
    EXPECT_EQ(docs, dir.file("data"));
    EXPECT_TRUE(std::filesystem::is_directory(docs));
    const std::string file = Paths::join(docs, "userAvatar");
    ASSERT_TRUE(Paths::writeFileAtomically(file, "first"));
    // The explicit length of 12 keeps the embedded NUL, so readFile must return binary contents
    // whole.
    ASSERT_TRUE(Paths::writeFileAtomically(file, std::string("second\0bytes", 12)));
    bool ok = false;
    EXPECT_EQ(Paths::readFile(file, &ok), std::string("second\0bytes", 12));
    EXPECT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the permission bits are compared: the owner may read and write, and no one else has
    // access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary files are left behind.
    size_t files = 0;
    // Exactly one regular file must remain, so the atomic writes left no temporary file behind.
    for (auto& entry : std::filesystem::directory_iterator(docs)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(Paths::writeFileAtomically(dir.file("no/such/folder/x"), "x"));
    Paths::readFile(dir.file("absent"), &ok);
    EXPECT_FALSE(ok);
    Settings::clearOverrides();
    EXPECT_FALSE(Paths::documentsDirectory().empty());  // a temporary folder
}
