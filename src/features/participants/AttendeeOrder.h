#pragma once

// The order of the attendee rows: raised hands first, then by mood code,
// then by name compared code unit by code unit (so "Zoe" stands before
// "adam"), and by id where both are equal, so that the order is strict.

#include "session/User.h"

namespace participants {

struct AttendeeOrder
{
    bool operator()(const session::User &a, const session::User &b) const;
    // The mood's place in the order; unknown moods come last.
    static double rank(double status);
};

} // namespace participants
