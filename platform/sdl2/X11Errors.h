// SDL wakes its own wait by sending an event to one of its windows over a
// second connection to the X server. The server may take that event after the
// window was destroyed over the first connection (a window closed right after
// an input event); Xlib's default handler then ends the program at the next
// exchange with "BadWindow ... X_SendEvent" and status 1. An event sent to a
// window that is gone is only lost: that error is let pass, every other one
// goes on to the handler that was in place.
#pragma once

// Call before SDL's video subsystem starts: SDL chains its own handler to the
// one in place then and puts that one back before it closes its connections,
// which is when the late error is reported.
void TolerateEventsSentToGoneWindows();
