#pragma once
// Alerts and action sheets never block: show() puts them over the window and they
// are answered later (by the user, or by the driver for them). Buttons are
// indexed as on the platform: the cancel button first, then the others.
// Each belongs to the party the application served when it showed; when that
// party leaves, the application takes it away (takeAway): it leaves the screen
// without a click, and a later answer to it does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AlertView;
class ActionSheet;
class View;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, long index) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, long index) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, long index) {}
};

class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    AlertView(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    void didMake() {}
    // Convenience: make and show.
    static std::shared_ptr<AlertView> show(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
                                           std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& m) { message_ = m; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& d) { delegate_ = d; }
    long cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    long numberOfButtons() const { return (long)buttons_.size(); }
    std::string buttonTitleAtIndex(long i) const;
    long addButtonWithTitle(const std::string& t);
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int tag = 0;
    // A closure run after the delegate when a button is clicked (for code that has no delegate object).
    std::function<void(long)> onClick;

    void show();
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(long index, bool animated = true);
    // The party served when it showed ("" for anyone).
    const std::string& party() const { return party_; }
    // Leaves the screen answering nobody: no delegate call, no onClick.
    void takeAway();

private:
    std::string title_, message_, party_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    bool hasCancel_ = false;
    bool visible_ = false;
};
using AlertViewPtr = std::shared_ptr<AlertView>;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, long index) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, long index) {}
};

class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    // Buttons are indexed: destructive first (when given), then the others, then cancel.
    ActionSheet(std::string title, std::shared_ptr<ActionSheetDelegate> delegate, std::string cancelButtonTitle,
                std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    void didMake() {}
    const std::string& title() const { return title_; }
    long cancelButtonIndex() const { return cancel_; }
    long destructiveButtonIndex() const { return destructive_; }
    long numberOfButtons() const { return (long)buttons_.size(); }
    std::string buttonTitleAtIndex(long i) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    int tag = 0;
    std::function<void(long)> onClick;
    void showInView(const std::shared_ptr<View>& view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(long index, bool animated = true);
    // The party served when it showed ("" for anyone).
    const std::string& party() const { return party_; }
    // Leaves the screen answering nobody: no delegate call, no onClick.
    void takeAway();

private:
    std::string title_, party_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancel_ = -1, destructive_ = -1;
    bool visible_ = false;
};
using ActionSheetPtr = std::shared_ptr<ActionSheet>;
