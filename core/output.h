/*
** Standard output as the program writes it: texts are copied into a block of
** its own, pictures that stay as they are are sent from where they lie, and
** all of it leaves in few large writes, at the latest before a wait.
*/
#pragma once

#include <cstddef>
#include <cstdint>

// Puts `size` bytes at `bytes` after all that was put before; they are
// copied, so the caller may change them at once.
void Put_output(const char *bytes, std::size_t size);

// Puts the text `text`, to its '\0', as Put_output does.
void Put_text(const char *text);

// Puts `size` bytes at `bytes` without copying them. They must stay as they
// are until Output_sent says the returned ticket has been sent.
std::uint64_t Put_kept(const char *bytes, std::size_t size);

// Whether what was put with `ticket` has left, so that its bytes may change.
bool Output_sent(std::uint64_t ticket);

// Sends all that was put. Returns 0, or the errno of the first write that
// failed; from that failure on nothing more is sent, and this returns it.
int Send_output();

// The errno of the first write to standard output that failed, else 0.
int Output_error();
