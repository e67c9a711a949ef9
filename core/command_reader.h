/*
** The command reader: prompts, reads and checks one line at a time, and
** turns an accepted one into a Coordinate. Every refusal prints one message.
*/
#pragma once

#include "console.h"
#include "rectworld.h"

// Prompts and reads lines from `input` until one is accepted; answers "help"
// and refused lines itself. Returns 1 with `command` filled for an accepted
// create, move or delete; 0 for "exit", at the end of input, and once either
// standard stream has failed (the console's state says which).
int Read_commands(Console *input, Coordinate *command);

// Checks a lower-cased line, cutting it up in place (it keeps only its first
// word). Returns 0 for "exit" or "help" (command untouched) and for an accepted
// command (command filled); 1, with its message printed, when refused.
int Command_verify(char *line, Coordinate *command);

// Checks that an argument word has two '+'-fields (one for ACTION_DELETE).
// Cuts `text` up. Returns 0 when it does, 1 with the message printed otherwise.
int Valid_amount_of_arguments(char *text, char action);

// Checks the "x,y" before the first '+' and writes x and y into `command`.
// Cuts `text` up. Returns 0 when accepted, 1 with a message printed otherwise
// (no message for a null text).
int Coordinates_verify(char *text, Coordinate *command);

// Checks what follows the first '+': "l,h" for a creation, "p" for a move,
// and writes it into `command`. Cuts `text` up. Returns 0 when accepted, 1
// with a message printed otherwise.
int Verify_last_part(char *text, Coordinate *command);
