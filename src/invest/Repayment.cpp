/*
 * Builds one instalment by copying each of five dictionary keys into the member that names it.
 */
#include "invest/Repayment.h"

#include "foundation/ValueFields.h"

Repayment::Repayment(const Value& d) {
    static const ValueFields<Repayment> fields{
        {"orderNum", &Repayment::orderNum},
        {"repaymentDateInt", &Repayment::repaymentDateInt},
        {"account", &Repayment::account},
        {"capital", &Repayment::capital},
        {"interest", &Repayment::interest},
    };
    fields.read(d, *this);
}
