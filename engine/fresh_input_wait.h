// A wait for an input that begins after the wait does: what the records
// file's error boxes close on, so that the key which led to them (still
// held, repeating, or being released) does not close them unseen.
#pragma once

// Polls every device as the any-input wait does, and returns once a key is
// pressed (after its release, so the next reader does not see it) or a
// mouse or stick button is pressed. Keys and buttons held when the wait
// begins count only once they have been released and pressed again.
void WaitFreshInput();
