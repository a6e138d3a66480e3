// The contract between the machine and a front end: the window, the script
// console, the simulator, the soak and the tests' rig all meet the machine
// here and nowhere else.
//
// What a front end gives the machine (ground/hooks.hpp):
//   CueSink      plays the cues
//   Dialogs      shows the warning, the Yes/No question and the message boxes
//   Shell        opens help, About and the Statistics window, ends the program
//   MachineFile  reads game.dat at start-up and writes it at Exit
// and how it starts it: StartOptions and start_machine (the seed, the time of
// day, the hooks), which run the machine window's load steps.
//
// How it drives the machine (Machine):
//   click, choose, click_statistics, close_window   the player's inputs, one
//                                                   event at a time
//   advance, advance_to, step                       virtual time
//   pump_realtime, next_due                         real time: one host timer
//
// What it reads back (Machine), never writes:
//   take_changes()   what changed since the last look: the slots, the display,
//                    the check marks, the Statistics window, the end
//   slot(s)          each slot's image and enabled flag
//   display()        the display's text and colour
//   is_checked(item) the menu's check marks
//   stats            the Statistics window's boxes and buttons
//   the fields of the record (credits, bank, the books, ...) and the tally
#pragma once

#include "ground/hooks.hpp"
#include "ground/machine.hpp"
#include "machine/start_up.hpp"
