/*
 * Implements the picker page and the host's two answers, pick and cancel, which both pass through
 * answered_ so the delegate hears at most one. Each answer first checks, through partyGone, that
 * the application still serves the party recorded at construction; if not, the picker marks itself
 * answered and only dismisses. The pick path reads picture files or the generated sample photo,
 * drops editing data when editing is off, and hands the result to the delegate.
 */
#include "ImagePicker.h"

#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/ImageJpeg.h"
#include "uikit/Label.h"

// The party is captured once here; later changes to the served party do not move the picker to it.
ImagePicker::ImagePicker() : party_(Application::shared().servedParty()) {}

void ImagePickerDelegate::imagePickerControllerDidCancel(ImagePicker& picker) { picker.dismissViewControllerAnimated(true); }

bool ImagePicker::partyGone() {
    if (Application::shared().serves(party_)) return false;
    // Picked for a party that has left: used by nobody; the picker only goes.
    answered_ = true;
    if (presentingViewController()) dismissViewControllerAnimated(true);
    return true;
}

bool ImagePicker::isSourceTypeAvailable(ImagePickerSourceType type) {
    // Only the exact text "1" enables the camera; the other source types are always available.
    if (type == ImagePickerSourceType::Camera) return Settings::get("picker.camera", "0") == "1";
    return true;
}

std::string ImagePicker::samplePhoto() {
    Jpeg::Pixels pixels;
    pixels.width = 64;
    pixels.height = 64;
    // 64 by 64 pixels, three bytes each, rows stored top to bottom; e.g. the pixel at x 63, y 63
    // is red 129, green 190, blue 189, so no channel overflows a byte.
    pixels.rgb.resize(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &pixels.rgb[(static_cast<size_t>(y) * 64 + x) * 3];
            p[0] = static_cast<unsigned char>(255 - y * 2);
            p[1] = static_cast<unsigned char>(127 + x);
            p[2] = static_cast<unsigned char>(x * 3);
        }
    return Jpeg::encode(pixels, 0.9);
}

bool ImagePicker::finishPicking(const std::string& file, const std::string& editedFile, std::optional<Rect> cropRect) {
    bool ok = false;
    std::string original = Paths::readFile(file, &ok);
    // An unreadable or empty file fails before answered_ is touched, so the host may answer again.
    if (!ok || original.empty()) {
        Log::f("image picker: cannot read %@", file);
        return false;
    }
    PickedMediaInfo info;
    info.originalImage = Image::fromData(std::move(original), file);
    if (!editedFile.empty()) {
        std::string edited = Paths::readFile(editedFile, &ok);
        if (!ok || edited.empty()) {
            Log::f("image picker: cannot read %@", editedFile);
            return false;
        }
        info.editedImage = Image::fromData(std::move(edited), editedFile);
        // The crop rect is kept only alongside an edited picture; without editedFile it is
        // dropped.
        info.cropRect = cropRect;
    }
    return finishPicking(info);
}

bool ImagePicker::finishPicking(const PickedMediaInfo& info) {
    // A pick without an original picture is refused without counting as the answer.
    if (answered_ || !info.originalImage || partyGone()) return false;
    answered_ = true;
    // The platform only reports an edited picture when editing was allowed.
    PickedMediaInfo given = info;
    if (!allowsEditing) {
        given.editedImage.reset();
        given.cropRect.reset();
    }
    auto self = std::static_pointer_cast<ImagePicker>(shared_from_this());  // the delegate may dismiss us
    if (auto d = delegate()) d->imagePickerControllerDidFinishPickingMediaWithInfo(*self, given);
    else dismissViewControllerAnimated(true);
    return true;
}

void ImagePicker::cancel() {
    if (answered_ || partyGone()) return;
    answered_ = true;
    auto self = std::static_pointer_cast<ImagePicker>(shared_from_this());
    if (auto d = delegate()) d->imagePickerControllerDidCancel(*self);
    else dismissViewControllerAnimated(true);
}

void ImagePicker::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::black());
    const Rect b = root->bounds();
    auto caption = make<Label>(Rect(0, 30, b.width(), 24));
    caption->setTextAlignment(TextAlignment::Center);
    caption->setTextColor(Color::white());
    caption->setText(sourceType == ImagePickerSourceType::Camera ? "相机" : "照片");
    root->addSubview(caption);

    std::weak_ptr<ImagePicker> weak = std::static_pointer_cast<ImagePicker>(shared_from_this());
    auto cancelButton = make<Button>(Rect(10, b.height() - 54, 80, 44), ButtonType::System);
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(Color::white());
    cancelButton->addTarget(this, "cancel", [weak](Control&) {
        if (auto self = weak.lock()) self->cancel();
    });
    auto pickButton = make<Button>(Rect(b.width() - 90, b.height() - 54, 80, 44), ButtonType::System);
    pickButton->setTitle("选取");
    pickButton->setTitleColor(Color::white());
    pickButton->addTarget(this, "pick", [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        const std::string file = Settings::get("picker.picture", "");
        if (!file.empty()) {
            // No crop rect is passed, so a tapped pick never carries one, even with picker.edited
            // set.
            self->finishPicking(file, Settings::get("picker.edited", ""));
            return;
        }
        PickedMediaInfo info;
        info.originalImage = Image::fromData(samplePhoto(), "sample.jpg");
        self->finishPicking(info);
    });
    root->addSubview(cancelButton);
    root->addSubview(pickButton);
    setView(root);
}
