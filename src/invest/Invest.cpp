/*
 * Fills an investment record through a shared key table, where createDate alone goes through its
 * own reader.
 */
#include "invest/Invest.h"

#include "foundation/ValueFields.h"

Invest::Invest(const Value& d) {
    static const ValueFields<Invest> fields{
        {"username", &Invest::username},
        {"money", &Invest::money},
        {"account", &Invest::account},
        {"status", &Invest::status},
        {"autoTenderStatus", &Invest::autoTenderStatus},
        {"createDate",
         [](Invest& r, const Value& date) {
             // Only a number or a non-empty text sets the time; an empty text leaves it absent
             // rather than zero.
             if (date.isNumber() || (date.isString() && !date.rawString().empty())) r.createDate = date.doubleValue();
         }},
    };
    fields.read(d, *this);
}
