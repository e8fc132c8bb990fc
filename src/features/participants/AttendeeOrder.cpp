/*
 * Compares two users for the model's sort and binary searches, going on to the next field only
 * when the one before is equal.
 */
#include "AttendeeOrder.h"

#include "session/Constants.h"

#include <cmath>
#include <limits>

namespace participants {

double AttendeeOrder::rank(double status)
{
    // NaN is unequal even to itself, which would break the strict order std::sort needs; infinity
    // compares normally.
    if (std::isnan(status))
        return std::numeric_limits<double>::infinity();
    return status == session::PL_Constants::USER_STATUS_QUESTION ? -1 : status;
}

bool AttendeeOrder::operator()(const session::User &a, const session::User &b) const
{
    const double ra = rank(a.status()), rb = rank(b.status());
    if (ra != rb)
        return ra < rb;
    const int byName = QString::compare(a.name(), b.name(), Qt::CaseSensitive);
    if (byName != 0)
        return byName < 0;
    return a.uniqueID() < b.uniqueID();
}

} // namespace participants
