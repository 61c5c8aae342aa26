#pragma once
// The table of every page's loads (the live ones and the older ones the runner
// opens): for each page and each load it makes,
// that load fails (a failed transport, a refusal with "rmg", "U0000") while the
// rest of the service answers as the demo does; then each control that uses
// the load's data is tapped, with plausible input typed. Each control names its
// outcome. A tap after a failed load is told the network; after a refused one,
// the service's reason ("rmg"). The rows live beside this file, one file per part of the app
// (loads/*.cpp); PageLoadsTest.cpp runs them.
#include <string>
#include <vector>

#include "HostilePages.h"

namespace loads {

enum class Failure { Transport, Refusal, SessionLost };

enum class Outcome {
    // The transport-failure alert, and the failed load asked for again; nothing
    // else is sent. With `actsAfter`, once the load is answered normally the same
    // tap sends that request.
    ToldAndAskedAgain,
    // The control acts from what the page holds (typed text, what other loads
    // brought); it may send requests, but never shows a success.
    ActsFromPage,
};

struct Control {
    // The control's text (as host.tap takes it); empty: ending the editing of the
    // form is the act (a field's own check on the load's data).
    std::string tap;
    Outcome outcome;
    std::vector<hostile::Field> form{};     // typed before the tap
    std::string actsAfter{};                // ToldAndAskedAgain: the path the tap sends once the data came
    // The failures the control is tried with (a refusal may close the page).
    std::vector<Failure> on{Failure::Transport, Failure::Refusal};
    // Taps before the form is typed (a switch that opens the field), by text.
    std::vector<std::string> before{};
    // The name in a failure's trace, when there is no tap.
    std::string name{};
};

struct Row {
    std::string page;   // the page's name in hostile::pages()
    std::string load;   // the path of the load that fails, as the service sees it after "/rest" ("/zdtzTo")
    std::vector<Control> controls{};
    // The page's refusal of this load closes the page (its alert's answer leads away).
    bool refusalCloses = false;
    // The load is sent only when a control asks (not on opening).
    bool sentOnOpening = true;
    // The page shows "(null)" by design where it has no figure yet (its empty record).
    bool showsNullWithoutData = false;
    // Whether the load reads the envelope: without, a refusal is an answer like
    // any other (the page finds no data in it and tells the network).
    bool readsEnvelope = true;
};

// The rows, by part of the app.
std::vector<Row> accountRows();
std::vector<Row> investRows();
std::vector<Row> walletRows();
std::vector<Row> rewardsRows();
std::vector<Row> contentRows();

}  // namespace loads
