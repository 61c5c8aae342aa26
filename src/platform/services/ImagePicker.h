#pragma once
// ImagePicker: the platform's photo picker, a page that the app presents and the
// person (here: the host) answers. The app makes it, chooses the source (photo
// library or camera; ask isSourceTypeAvailable first), may allow editing, sets
// its delegate and presents it. The answer comes to the delegate once:
//   didFinishPickingMediaWithInfo with the picked picture (the original, and the
//   edited crop when editing was allowed and the host reports one), or
//   didCancel. The delegate dismisses the picker; without a delegate the picker
//   dismisses itself.
//
// The host answers for the person:
//   - finishPicking(file, editedFile, crop): the picture is read from a file (the
//     edited crop from another, when given); false when a file cannot be read;
//   - cancel();
//   - or a tap on the picker's buttons "选取" (pick) and "取消" (cancel). "选取"
//     picks the file named by the setting "picker.picture" (and "picker.edited"
//     for a crop), or a small sample photo when none is set.
// The camera is available when the setting "picker.camera" is "1"; the photo
// library always is.
//
// A picker belongs to the party the application served when it was made
// (Application::servedParty): once that party has left, neither a pick nor a
// cancel reaches the delegate (finishPicking answers false): the picker only
// goes, and nothing picked for a party that has gone is used.
#include <memory>
#include <optional>
#include <string>

#include "uikit/Graphics.h"
#include "uikit/ViewController.h"

class ImagePicker;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// What a pick hands over (the platform's info dictionary).
struct PickedMediaInfo {
    ImagePtr originalImage;           // UIImagePickerControllerOriginalImage
    ImagePtr editedImage;             // UIImagePickerControllerEditedImage (null when not edited)
    std::optional<Rect> cropRect;     // UIImagePickerControllerCropRect
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker& picker, const PickedMediaInfo& info) = 0;
    // Default: dismiss the picker.
    virtual void imagePickerControllerDidCancel(ImagePicker& picker);
};

class ImagePicker : public ViewController {
public:
    ImagePicker();
    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing = false;
    void setDelegate(const std::shared_ptr<ImagePickerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ImagePickerDelegate> delegate() const { return delegate_.lock(); }

    // The host's answers. Each answers the delegate at most once per picker.
    bool finishPicking(const std::string& file, const std::string& editedFile = "", std::optional<Rect> cropRect = std::nullopt);
    bool finishPicking(const PickedMediaInfo& info);
    void cancel();
    bool answered() const { return answered_; }

    // A small sample photo (a JPEG of a few colour bands) for hosts without a picture file.
    static std::string samplePhoto();

    void loadView() override;
    std::string className() const override { return "ImagePicker"; }

private:
    // Whether the party it was made for has left (then it goes, answering nobody).
    bool partyGone();

    std::weak_ptr<ImagePickerDelegate> delegate_;
    bool answered_ = false;
    std::string party_;  // served when it was made
};
