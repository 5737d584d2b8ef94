// The display that a group's Xvfb fixture opened (xvfb_fixture.sh start writes it).
#pragma once

#include <fstream>
#include <string>

// ":N" from the fixture's state folder; empty when its Xvfb did not start.
inline std::string xvfbDisplay(const std::string& stateFolder) {
  std::ifstream file(stateFolder + "/display");
  std::string display;
  std::getline(file, display);
  return display;
}
