#pragma once
// KT_ActiveDetailViewController: the activity page, the activity's poster at
// the full screen width in a scroll view. Opened by the activity centre and by
// the home page's banners: made plainly, id given with setId, navigation title
// "活动中心", pushed with the tab bar hidden.
//
// It asks "/activity/<id>" (the id as one path segment; a page without an id
// asks nothing) and reads the activity's "content" as the poster's complete
// address. The overlay goes as soon as the poster's load has started; once the
// poster arrives it takes the picture's proportions at the screen width (a
// picture without a size leaves the page as it was). No message is shown. A
// visitor may see it: the page stays when a session ends.
#include <memory>
#include <string>

#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "uikit/ImageView.h"
#include "uikit/ScrollView.h"
#include "uikit/ViewController.h"

class KT_ActiveDetailViewController : public ViewController, public Session::OpenToVisitors {
public:
    void setId(const std::string& id) { Id = id; }
    const std::string& id() const { return Id; }

    void viewDidLoad() override;
    void cancelAction();
    void loadData();

    std::string Id;
    std::shared_ptr<ImageView> actImage;
    std::shared_ptr<::ScrollView> ScrollView;  // named as on the page it comes from

private:
    void loadPoster(const std::string& address);
    void posterArrived(double pictureWidth, double pictureHeight);
    PageLoad activity_;
};
