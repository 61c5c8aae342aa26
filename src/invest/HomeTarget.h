#pragma once
// Reading the target address of a home banner or of the home pop-up notice.
//
// A target containing "activity" opens an activity: its id is the part after
// the first "id=" (up to a further "id=", if any). Otherwise a target containing
// "article" opens an article: its id is the part after the first "content/" (up
// to a further "content/", if any), cut before its first ".htm". A target with
// both words goes the activity way.
//
// A target that lacks the part the id comes from ("id=", "content/"), or whose id
// comes out empty, opens nothing, as does any other target.
#include <string>

struct HomeTarget {
    enum class Kind { None, Activity, Article };
    Kind kind = Kind::None;
    std::string id;

    static HomeTarget parse(const std::string& target);
};
