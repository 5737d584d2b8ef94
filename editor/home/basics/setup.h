// The new-project setup's choices and the request the host receives when the
// person creates the project.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/home/basics/starters.h"

namespace tvu::home {

struct Setup {
  std::string name = "My Game";
  std::string starter = kBlankStarter;
  int32_t preset = -1;  // index into sizePresets; -1 until picked
  int32_t width = 320;  // scene size in game pixels
  int32_t height = 180;
  std::string palette = "tavlo16";
  std::vector<std::string> include;  // mechanics to add, from the starter's "include"
  std::string style;                 // art style key; empty: none chosen
  uint32_t seed = 0;                 // art seed

  // The request as compact JSON; `starter` is the parsed record of the chosen
  // starter, or null. Art is asked for whenever that starter has art roles.
  std::string json(const Starter* starter) const;
};

}  // namespace tvu::home
