#pragma once
// A one-line text field with the platform's delegate protocol. Typing goes
// through the delegate one character at a time: the field asks
// shouldChangeCharacters, applies the change, then sends EditingChanged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Control.h"

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // range in UTF-16 units of the current text; replacement is the typed text ("" for delete)
    virtual bool shouldChangeCharacters(TextField&, size_t location, size_t length, const std::string& replacement) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
enum class BorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public Control {
public:
    TextField();
    explicit TextField(Rect frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    size_t length() const { return length_; }  // of text(), in UTF-16 units (kept, not counted each time)
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; }
    std::optional<Color> placeholderColor;     // attributed placeholder's colour
    Font font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return color_; }
    void setTextColor(Color c) { color_ = c; }
    TextAlignment textAlignment = TextAlignment::Natural;
    bool secureTextEntry = false;
    KeyboardType keyboardType = KeyboardType::Default;
    BorderStyle borderStyle = BorderStyle::None;
    int clearButtonMode = 0;
    std::shared_ptr<View> inputView;           // replaces the keyboard (a picker, say)
    std::shared_ptr<View> leftView;
    int leftViewMode = 0;

    void setDelegate(const std::shared_ptr<TextFieldDelegate>& d) { delegate_ = d; }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    bool canBecomeFirstResponder() const override { return enabled() && userInteractionEnabled(); }

    // What keeps a member from typing into the field where it stands: a view holding
    // it that is hidden or takes no touches (the nearest, named in `holder`), or the
    // field itself hidden, or disabled or taking no touches. The one test of a field a
    // person can type in: the driver refuses typing by it, and a form that empties
    // what the member typed picks its fields by it.
    struct TypingStop {
        enum class Why { None, HolderHidden, HolderTakesNoTouches, Hidden, Disabled };
        Why why = Why::None;
        std::shared_ptr<View> holder;
        explicit operator bool() const { return why != Why::None; }
    };
    TypingStop typingStop() const;
    bool canBeTyped() const { return !typingStop(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // What the keyboard does: insert text at the end (through the delegate), delete
    // the last character, press return.
    bool typeText(const std::string& s);
    bool deleteBackward();
    bool pressReturn();

    // The member's own edits (typing, deleting, a row picked on the field's input
    // view), as against text set in code: each takes the next number of one clock
    // that all fields share, so "edited since" is a comparison with a reading of it.
    static uint64_t editClock();
    uint64_t lastMemberEdit() const { return lastMemberEdit_; }
    void noteMemberEdit();
    // Text a load wrote into the field (FormFill) takes the clock's next number
    // too: the field is the member's when the member edited it since.
    void noteFilled();
    uint64_t lastFill() const { return lastFill_; }

    bool handleTap() override;
    std::string className() const override { return "TextField"; }
    std::string stateText() const override;
    std::string visibleText() const override { return text_.empty() ? placeholder_ : text_; }

protected:
    // A field that leaves the window takes its input view off the screen.
    void didMoveToWindow() override;

private:
    std::string text_;
    size_t length_ = 0;  // text::length(text_), kept up to date so that typing stays linear
    std::string placeholder_;
    Font font_ = Font::system(17);
    Color color_ = Color::black();
    std::weak_ptr<TextFieldDelegate> delegate_;
    uint64_t lastMemberEdit_ = 0;
    uint64_t lastFill_ = 0;
};
using TextFieldPtr = std::shared_ptr<TextField>;

// The one first responder of the app (a text field being edited), if any.
namespace FirstResponder {
std::shared_ptr<View> current();
void set(const std::shared_ptr<View>& v);
void clear(const View* v);
}
