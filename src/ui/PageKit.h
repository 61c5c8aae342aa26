#pragma once
// The page kit: the only way a page talks to the service. Read this first.
//
// A page loads what it shows and submits what the member typed through the eight
// pieces below; each carries the rules every page shares, so no page types them
// again:
//
//   PageLoad    (ui/PageLoad.h)    a load of one answer (settings, a summary, a
//                                  form's terms), knowing whether its data has come.
//                                  A control that needs the data asks ready(then):
//                                  while the load is out the tap waits for it (a
//                                  notice up) and then acts, or is told how it ended;
//                                  after a failed load the member is told "提示" /
//                                  "获取数据失败,请检查您的网络", after a refused one the
//                                  service's reason, and the load is asked for again.
//   Pager       (ui/Pager.h)       the paged lists: request() loads a page with the
//                                  paging rules (superseded answers dropped, page
//                                  numbers kept on a failure, footer, empty notice);
//                                  ready(then) as a PageLoad's, for what a list brought.
//   Submission  (ui/Submission.h)  a request that moves money, sets a password, starts
//                                  a session or saves a setting: one at a time, its
//                                  overlay dismissed on its own page's behalf, what
//                                  went wrong told from one place (never sent: the
//                                  network's failure; sent and no answer to read:
//                                  the result not known, the records named, the
//                                  form standing as newly opened: FreshForm.h);
//                                  also the upload of one multipart part (the avatar).
//                                  An answer speaks only to the session it went
//                                  out with.
//   FreshForm   (ui/FreshForm.h)   after an outcome not known: the page made anew
//                                  where it stands (FreshForm::Anew), as newly
//                                  opened, its next submission held until the
//                                  member types again.
//   Figures     (ui/Figures.h)     what a submission may change (`changes`) and a load
//                                  shows (`shows`): after any answer every page showing
//                                  it asks again (on screen at once and quietly, away
//                                  when it shows again); no page calls another.
//   FormFill    (ui/FormFill.h)    what a load writes into a form's fields, never over
//                                  what the member typed since.
//   LoadLog     (ui/LoadLog.h)     which page sent which load (the table of every
//                                  page's loads listens).
//   Session     (ui/Session.h)     the one end of a session ("U0000" answering a
//                                  request sent with the token now held, the
//                                  logouts, the "tc" push): token removed, pages
//                                  that need the session closed on every tab, one
//                                  login page, from the one factory. Pages a visitor
//                                  may see derive from Session::OpenToVisitors and
//                                  stay; every page that stays hears sessionEnded().
//
// All of them are answered through one path (ui/Answer.h): the session
// period the request went out in (Session::Ticket: an answer of an ended
// period is told to nobody), then the envelope read once (ui/Envelope.h): success,
// refused (with "rmg"), session lost, the named codes ("M0008_11", "M00010"),
// not JSON. No page reads "rcd" itself.
//
// An example page: a setting loaded when the page shows and saved by a button.
//
//   class MySettingPage : public ViewController {
//       PageLoad setting_;
//       Submission save_;
//       std::shared_ptr<Switch> onSwitch_;
//       std::shared_ptr<TextField> password_;
//
//       void viewWillAppear(bool animated) override {
//           ViewController::viewWillAppear(animated);
//           setting_.start(this, {.url = ServiceConfig::serviceBase() + "/zdtzTo",
//                                 .overlay = "数据加载中,请稍后",
//                                 .shows = Figures::AutoInvestment,
//                                 .fillsForm = true,
//                                 .received = [this](const Value& answer) {
//                                     onSwitch_->setOn(answer["autoTenderStatus"].intValue() != 0);
//                                 }});
//       }
//
//       void saveSet() {
//           if (save_.inFlight()) return;          // a second tap while one is out does nothing
//           // Waits for the setting under way, or told and the setting asked for again.
//           if (!setting_.ready([this] { saveSet(); })) return;
//           if (password_->text().empty()) {
//               AlertView::show("提示", "请输入交易密码", nullptr, "确定");
//               return;
//           }
//           StatusOverlay::showInfoWithStatus("数据提交中,请稍等", this);
//           save_.post(this, ServiceConfig::serviceBase() + "/zdtzSave",
//                      {{"userAuto.autoTenderStatus", onSwitch_->isOn() ? "1" : "0"},
//                       {"user.payPassword", password_->text()}},
//                      {.success = [](const Value&) { AlertView::show("提示", "保存设置成功", nullptr, "确定"); },
//                       .changes = Figures::AutoInvestment}); // the pages showing the rule ask again
//       }
//   };
//
// What the page does not write: the overlay's dismissal (a load or a list
// dismisses only the overlay it showed), the refusal alert (as the request's
// `refusal` says: "提示" / "rmg" / "确定" by default, with "取消" as well, or
// nothing; a page with more to do names its own `refused`, which tells it in
// one of Envelope::tell's forms: the message or nothing, an ending, another
// button, a delegate), the transport-failure alert of a submission
// (ui/TransportFailure.h), the end of a lost session, the in-flight flag, the
// check that an answer is still the latest and that it answers a request of
// the session period now (Answer.h). A page that closes itself on an answer
// closes only itself (ClosesItself.h). A load calls
// the page's `ended` after every end (its pull-to-refresh stops there), and a
// load that ready() asked for again does not tell its end a second time. Loads
// and lists tell their ends only while their page is on screen.
#include "ui/Envelope.h"
#include "ui/Figures.h"
#include "ui/FormFill.h"
#include "ui/LoadLog.h"
#include "ui/PageLoad.h"
#include "ui/Pager.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "ui/TransportFailure.h"
