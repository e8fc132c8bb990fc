// Nothing: this library only names the media stack's libraries as its own
// dependencies, so that loading it maps them (see MeetingLoader).
