// The typical module of the code editor's benchmarks.
#include "bench/typical_code.h"

#include <string_view>

namespace tavlo_bench {
namespace {

// One block of typical game code; {n} becomes a number that differs per block.
constexpr std::string_view kBlock = R"(# Enemies of wave {n}: they chase the player and drop coins.
component Walker{n}:
    speed: float = 42.5
    target: Entity = None
    hits = 0

@tick
def chase_{n}(walker: Walker{n}, pos: Position):
    """Move towards the target, slower when hurt."""
    if walker.target is None:
        return
    dx = walker.target.x - pos.x
    dy = walker.target.y - pos.y
    dist = max(1.0, (dx * dx + dy * dy) ** 0.5)
    pos.x += dx / dist * walker.speed * 0.0333
    pos.y += dy / dist * walker.speed * 0.0333
    if dist < 8:
        play("hit_{n}")
        walker.hits += 1

def spawn_wave_{n}(count, origin=(120, 64)):
    for i in range(count):
        e = world.spawn(Walker{n}(speed=30 + i * 2), Position(origin[0] + i * 16, origin[1]))
        e.sprite = Sprite('walker_{n}', frame=i % 4)
    log(f"wave {n}: {count} walkers")
    return 0x1F

)";

}  // namespace

// Walks the block line by line, raising the block number by one at each pass, and stops as soon as
// enough lines are made, even inside a block. The block has 27 lines, so 30 lines are the whole of
// block 0 and the first three of block 1.
std::string typical_module(int lines) {
  std::string text;
  int made = 0;
  for (int n = 0; made < lines; ++n) {
    const std::string number = std::to_string(n);
    for (size_t at = 0; at < kBlock.size() && made < lines;) {
      const size_t end = kBlock.find('\n', at);
      std::string line(kBlock.substr(at, end - at));
      // A line can hold several holes. The search may start over each time because a number has
      // only digits and makes no new hole; "{count}" doesn't match and stays.
      for (size_t hole; (hole = line.find("{n}")) != std::string::npos;) line.replace(hole, 3, number);
      text += line;
      text += '\n';
      made += 1;
      at = end + 1;
    }
  }
  // Drops the last newline, so that 30 lines hold 29 newlines and no empty line follows.
  text.pop_back();
  return text;
}

}  // namespace tavlo_bench
