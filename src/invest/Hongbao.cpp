/*
 * Fills a red-packet record from a dictionary through a table, built once and shared, that binds
 * fourteen keys to their fields; "id" goes to ID.
 */
#include "invest/Hongbao.h"

#include "foundation/ValueFields.h"

Hongbao::Hongbao(const Value& d) {
    static const ValueFields<Hongbao> fields{
        {"id", &Hongbao::ID},
        {"hbNo", &Hongbao::hbNo},
        {"money", &Hongbao::money},
        {"overDays", &Hongbao::overDays},
        {"source", &Hongbao::source},
        {"sourceString", &Hongbao::sourceString},
        {"startTime", &Hongbao::startTime},
        {"endTime", &Hongbao::endTime},
        {"status", &Hongbao::status},
        {"userId", &Hongbao::userId},
        {"isPc", &Hongbao::isPc},
        {"isApp", &Hongbao::isApp},
        {"limitStart", &Hongbao::limitStart},
        {"limitEnd", &Hongbao::limitEnd},
    };
    // dianji is not in the table, so reading leaves it at its default false.
    fields.read(d, *this);
}
