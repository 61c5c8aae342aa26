/*
 * Fills the featured-project record from a dictionary through a key-to-field table that is built
 * once, on first use, and shared by every instance.
 */
#include "invest/HomePageSecondModel.h"

#include "foundation/ValueFields.h"

HomePageSecondModel::HomePageSecondModel(const Value& d) {
    // Only these ten keys are read. Any other key the dictionary carries has no field here and is
    // passed over.
    static const ValueFields<HomePageSecondModel> fields{
        {"name", &HomePageSecondModel::name},
        {"baseApr", &HomePageSecondModel::baseApr},
        {"awardApr", &HomePageSecondModel::awardApr},
        {"timeLimit", &HomePageSecondModel::timeLimit},
        {"account", &HomePageSecondModel::account},
        {"schedule", &HomePageSecondModel::schedule},
        {"lowestAccount", &HomePageSecondModel::lowestAccount},
        {"verifyTime", &HomePageSecondModel::verifyTime},
        {"showBorrowStatus", &HomePageSecondModel::showBorrowStatus},
        {"businessType", &HomePageSecondModel::businessType},
    };
    fields.read(d, *this);
}
