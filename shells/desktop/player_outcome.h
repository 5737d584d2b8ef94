// How a run of the player program ends: every way it fails comes back here as a
// status and the sentence that says why, never through an exit from deep inside,
// so that the program always shuts down in order (saving the game) and a program
// started without a console can show the reason in a message box.
#pragma once

#include <string>

class Player;

// Exit status of a run that went as far as an orderly shut-down (also after a
// script error that leaves its window standing).
inline constexpr int kPlayerExitOk = 0;
// Exit status of a run whose game failed (an error stopped its scripts) where that
// counts: a --ticks run, or a program that ends with its game.
inline constexpr int kPlayerGameFailedExit = 1;

struct PlayerOutcome {
  int status = kPlayerExitOk;
  std::string reason;  // empty when the run did not fail
};

// A failure of the program's own (its command line, SDL, the window, GL, a
// screenshot): the reason goes to standard error and comes back with the status.
PlayerOutcome programFailure(int status, std::string reason);

// How a run whose game was opened ends: the game's failure when it cannot go on
// (its line already said), else the error that stopped its scripts when
// `errorsFail`, else success.
PlayerOutcome gameOutcome(const Player& player, bool errorsFail);

// Whether the game's loop should end after this iteration, though no one closed
// the window: the game cannot go on, or it stopped and the program ends with it.
bool gameEnded(const Player& player, bool endsWithGame);
