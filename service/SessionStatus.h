#pragma once

// The end of a meeting: a presenter may leave an address for the attendees'
// pages, then set the meeting's status to completed, which the service
// writes to the main shared object and announces to everybody in the room.

namespace service {

class MediaServer;

void addSessionStatusCalls(MediaServer &server);

} // namespace service
