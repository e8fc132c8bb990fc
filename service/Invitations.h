#pragma once

// Invitations by e-mail: the service stands in for the mail the real one
// sends, so it checks the request and accepts it without sending anything.

namespace service {

class MediaServer;

void addInvitationCall(MediaServer &server);

} // namespace service
