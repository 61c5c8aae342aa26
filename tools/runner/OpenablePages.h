#pragma once
// Pages that no page of the app opens (the older pages) can still be shown in the
// runner with `open CLASSNAME`. Each subsystem registers its pages in its own file
// (OpenAccountPages.cpp, OpenInvestPages.cpp, OpenWalletPages.cpp,
// OpenContentPages.cpp) under the class name, with a factory that makes the page
// as its opener would (plain initialiser or Nib::controller, properties set).
// The runner pushes the page onto the navigation stack on screen (tab bar hidden),
// or presents it in a new navigation controller when there is none (openPage).
#include <functional>
#include <map>
#include <memory>
#include <string>

class ViewController;

using PageFactory = std::function<std::shared_ptr<ViewController>()>;

// All of them: calls the four functions below.
void registerOpenablePages(std::map<std::string, PageFactory>& pages);

// Opens `page` as `open CLASSNAME` does, over the page `top` answers: pushed onto
// its navigation stack (tab bar hidden), else presented in a new navigation
// controller. A page that shows a member's data, opened while nobody is logged
// in, is not shown: the login page is (Session::openForMember), and the page
// opens once the member logged in, over the page on screen then. False when
// there is no page to open it from.
bool openPage(const std::shared_ptr<ViewController>& page, std::function<std::shared_ptr<ViewController>()> top);

void registerAccountPages(std::map<std::string, PageFactory>& pages);
void registerInvestPages(std::map<std::string, PageFactory>& pages);
void registerWalletPages(std::map<std::string, PageFactory>& pages);
void registerContentPages(std::map<std::string, PageFactory>& pages);
